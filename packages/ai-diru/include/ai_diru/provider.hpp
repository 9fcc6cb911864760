#pragma once
// The interface of every model provider. Providers keep no state between calls and are shared
// by all tasks at once.
//
// The futures are deferred: the request runs on the thread that awaits them, which blocks until
// the reply status is in hand (at most the connect time-out plus the idle time-out). A future
// borrows the provider and the key until then; the stream it yields borrows neither.

#include <expected>
#include <future>
#include <string_view>

#include "ai_diru/ai_error.hpp"
#include "ai_diru/chat.hpp"
#include "ai_diru/chat_stream.hpp"

namespace mirevast::ai {

using ConnectionCheck = std::future<std::expected<void, AiError>>;
using ChatStreamStart = std::future<std::expected<ChatStream, AiError>>;

class AiProvider {
 public:
  virtual ~AiProvider() = default;

  // "ollama", "openai" or "anthropic".
  virtual std::string_view id() const = 0;
  virtual bool requires_api_key() const = 0;
  // Asks for the model list with the key; succeeds when that worked.
  virtual ConnectionCheck check_connection(std::string_view api_key) const = 0;
  virtual ChatStreamStart chat_stream(std::string_view api_key, ChatRequest request) const = 0;
};

}  // namespace mirevast::ai
