#pragma once
// The answer stream every provider shares: pulls body chunks through a framing reader (NDJSON
// or server-sent events) and a provider's mapping of frames onto items. A body that ends
// before the provider's end marker gets a last CutOff item, so a half answer never passes for a
// whole one.

#include <concepts>
#include <memory>
#include <optional>

#include "ai_diru/chat_stream.hpp"
#include "ai_diru/provider_http.hpp"

namespace mirevast::ai {

template <class Reader, class Mapping>
class FramedStream final : public ChatStreamSource {
 public:
  FramedStream(net::HttpStream body, Mapping mapping)
      : body_(std::move(body)), mapping_(std::move(mapping)) {}

  std::optional<ChatStreamResult> next() override {
    while (true) {
      if (auto frame = reader_.next()) {
        if (auto result = mapping_.map(*frame)) {
          note_end_marker(*result);
          return result;
        }
        continue;
      }
      if (body_ended_) {
        return cut_off_once();
      }
      auto chunk = body_.next_chunk();
      if (!chunk) {
        return ChatStreamResult(std::unexpected(mapping_.transport_failure(chunk.error())));
      }
      if (!*chunk) {
        reader_.finish();
        body_ended_ = true;
        continue;
      }
      reader_.feed(**chunk);
    }
  }

 private:
  void note_end_marker(const ChatStreamResult& result) {
    if (result && std::holds_alternative<ChatStreamItem::Done>(result->value)) {
      complete_ = true;
    }
  }

  std::optional<ChatStreamResult> cut_off_once() {
    if constexpr (requires { mapping_.end_marker_seen(); }) {
      complete_ = complete_ || mapping_.end_marker_seen();
    }
    if (complete_ || cut_off_reported_) {
      return std::nullopt;
    }
    cut_off_reported_ = true;
    return ChatStreamResult(ChatStreamItem{ChatStreamItem::CutOff{}});
  }

  net::HttpStream body_;
  Reader reader_;
  Mapping mapping_;
  bool body_ended_ = false;
  bool complete_ = false;
  bool cut_off_reported_ = false;
};

template <class Reader, class Mapping>
ChatStream make_framed_stream(net::HttpStream body, Mapping mapping) {
  return ChatStream(
      std::make_unique<FramedStream<Reader, Mapping>>(std::move(body), std::move(mapping)));
}

}  // namespace mirevast::ai
