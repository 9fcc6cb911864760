#pragma once
// The answer stream every provider shares: pulls body chunks through a framing reader (NDJSON
// or server-sent events) and a provider's mapping of frames onto items (a mapping gives at
// most one result per frame, or a list of them). A body that ends
// before the provider's end marker gets a last CutOff item, so a half answer never passes for a
// whole one. A frame longer than a stream's line, or more text than an answer may hold, ends the
// stream with AnswerTooLarge: an endless answer costs a bounded amount of memory. An answer
// still running when the request's whole time is up ends with AnswerTooSlow.

#include <concepts>
#include <deque>
#include <memory>
#include <optional>

#include "ai_diru/chat_stream.hpp"
#include "ai_diru/provider_http.hpp"
#include "net/body_limits.hpp"

namespace mirevast::ai {

template <class Reader, class Mapping>
class FramedStream final : public ChatStreamSource {
 public:
  FramedStream(net::HttpStream body, Mapping mapping)
      : body_(std::move(body)), mapping_(std::move(mapping)) {}

  std::optional<ChatStreamResult> next() override {
    while (!ended_) {
      if (!mapped_.empty()) {
        ChatStreamResult result = std::move(mapped_.front());
        mapped_.pop_front();
        note_end_marker(result);
        return within_limit(std::move(result));
      }
      if (auto frame = reader_.next()) {
        take_mapped(mapping_.map(*frame));
        continue;
      }
      if (reader_.overflowed()) {
        return end_with(AiErrorKind::AnswerTooLarge);
      }
      if (body_ended_) {
        return cut_off_once();
      }
      auto chunk = body_.next_chunk();
      if (!chunk && chunk.error().kind == net::HttpErrorKind::too_large) {
        return end_with(AiErrorKind::AnswerTooLarge);
      }
      if (!chunk && chunk.error().kind == net::HttpErrorKind::deadline) {
        return end_with(AiErrorKind::AnswerTooSlow);
      }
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
    return std::nullopt;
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

  ChatStreamResult within_limit(ChatStreamResult result) {
    if (result) {
      if (const auto* text = std::get_if<ChatStreamItem::Text>(&result->value)) {
        text_bytes_ += text->text.size();
        if (text_bytes_ > net::kStreamedAnswerLimit) {
          return *end_with(AiErrorKind::AnswerTooLarge);
        }
      }
    }
    return result;
  }

  std::optional<ChatStreamResult> end_with(AiErrorKind kind) {
    ended_ = true;
    mapped_.clear();
    return ChatStreamResult(std::unexpected(AiError::of(kind)));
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
  bool ended_ = false;  // by a limit
  std::uint64_t text_bytes_ = 0;
};

template <class Reader, class Mapping>
ChatStream make_framed_stream(net::HttpStream body, Mapping mapping) {
  return ChatStream(
      std::make_unique<FramedStream<Reader, Mapping>>(std::move(body), std::move(mapping)));
}

}  // namespace mirevast::ai
