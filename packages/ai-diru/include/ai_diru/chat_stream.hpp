#pragma once
// The answer stream of a chat call: items pulled one at a time by the one task that reads it.
// It owns its response; dropping it abandons the request.

#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "ai_diru/ai_error.hpp"
#include "ai_diru/chat.hpp"

namespace mirevast::ai {

using ChatStreamResult = std::expected<ChatStreamItem, AiError>;

// What one frame of a reply gives: none, one or several results, in order.
using ChatStreamResults = std::vector<ChatStreamResult>;

// What each provider plugs into a ChatStream.
class ChatStreamSource {
 public:
  virtual ~ChatStreamSource() = default;
  // The next item, or nullopt once the stream has ended. Blocks until the body delivers.
  virtual std::optional<ChatStreamResult> next() = 0;
};

class ChatStream {
 public:
  explicit ChatStream(std::unique_ptr<ChatStreamSource> source) : source_(std::move(source)) {}

  std::optional<ChatStreamResult> next() { return source_->next(); }

 private:
  std::unique_ptr<ChatStreamSource> source_;
};

}  // namespace mirevast::ai
