/*
 * Binds the Anthropic key check and chat start to the HTTP client and base URL held in wiring_;
 * the chat start is handed its log sink as well.
 */
#include "ai_diru/anthropic/mod.hpp"

#include "ai_diru/anthropic/client.hpp"

namespace mirevast::ai {

std::expected<void, AiError> AnthropicClient::check(std::string_view api_key) const {
  return anthropic::check_key(wiring_.client, wiring_.base_url, api_key);
}

std::expected<ChatStream, AiError> AnthropicClient::start(std::string_view api_key,
                                                          ChatRequest request) const {
  return anthropic::start_messages(wiring_.client, wiring_.base_url, api_key, std::move(request),
                                   wiring_.log);
}

}  // namespace mirevast::ai
