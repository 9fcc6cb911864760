/*
 * Forwards the provider interface to the openai functions; the key comes from the caller on each
 * call, while client, base URL and log come from the wiring.
 */
#include "ai_diru/openai/mod.hpp"

#include "ai_diru/openai/client.hpp"

namespace mirevast::ai {

std::expected<void, AiError> OpenAiClient::check(std::string_view api_key) const {
  return openai::check_key(wiring_.client, wiring_.base_url, api_key);
}

std::expected<ChatStream, AiError> OpenAiClient::start(std::string_view api_key,
                                                       ChatRequest request) const {
  return openai::start_chat_completions(wiring_.client, wiring_.base_url, api_key,
                                        std::move(request), wiring_.log);
}

}  // namespace mirevast::ai
