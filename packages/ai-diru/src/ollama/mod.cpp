/*
 * Serves the provider interface for Ollama by forwarding to the ollama functions; the key argument
 * is ignored, and a check is a model listing whose result is dropped.
 */
#include "ai_diru/ollama/mod.hpp"

#include "ai_diru/ollama/client.hpp"
#include "base/try.hpp"

namespace mirevast::ai {

std::expected<void, AiError> OllamaClient::check(std::string_view) const {
  MIREVAST_TRY(ollama::list_models(wiring_.client, wiring_.base_url, wiring_.log).get());
  return {};
}

std::expected<ChatStream, AiError> OllamaClient::start(std::string_view,
                                                       ChatRequest request) const {
  return ollama::start_chat(wiring_.client, wiring_.base_url, std::move(request), wiring_.log);
}

}  // namespace mirevast::ai
