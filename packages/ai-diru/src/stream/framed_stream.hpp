#pragma once
// The answer stream every provider shares: pulls body chunks through a framing reader (NDJSON
// or server-sent events) and a provider's mapping of frames onto items (a mapping gives at
// most one result per frame, or a list of them). A body that ends
// before the provider's end marker gets a last CutOff item, so a half answer never passes for a
// whole one.

#include <concepts>
#include <deque>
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
      if (!mapped_.empty()) {
        ChatStreamResult result = std::move(mapped_.front());
        mapped_.pop_front();
        note_end_marker(result);
        return result;
      }
      if (auto frame = reader_.next()) {
        take_mapped(mapping_.map(*frame));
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
  void take_mapped(std::optional<ChatStreamResult> result) {
    if (result) {
      mapped_.push_back(std::move(*result));
    }
  }
  void take_mapped(ChatStreamResults results) {
    for (auto& result : results) {
      mapped_.push_back(std::move(result));
    }
  }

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
  std::deque<ChatStreamResult> mapped_;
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
