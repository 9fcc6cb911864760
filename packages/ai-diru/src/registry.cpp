/*
 * Holds the providers in the order they were added and finds them by id. The builder gives each
 * provider its own HTTP client; Ollama's base URL comes from the caller, the others' from
 * constants.
 */
#include "ai_diru/registry.hpp"

#include <algorithm>

#include "ai_diru/anthropic/client.hpp"
#include "ai_diru/anthropic/mod.hpp"
#include "ai_diru/ollama/mod.hpp"
#include "ai_diru/openai/client.hpp"
#include "ai_diru/openai/mod.hpp"

namespace mirevast::ai {

void ProviderRegistry::add(std::unique_ptr<AiProvider> provider) {
  providers_.push_back(std::move(provider));
}

// Returns null for an unknown id; if ids repeat, the first added wins. The registry keeps
// ownership, so the pointer must not outlive it.
const AiProvider* ProviderRegistry::find(std::string_view id) const {
  const auto found = std::ranges::find_if(
      providers_,
      [id](const std::unique_ptr<AiProvider>& provider) { return provider->id() == id; });
  return found == providers_.end() ? nullptr : found->get();
}

ProviderRegistry build_provider_registry(const LogSink& log, std::string_view ollama_base_url) {
  ProviderRegistry registry;
  registry.add(std::make_unique<OllamaClient>(
      ProviderWiring{std::string(ollama_base_url), new_provider_http_client(), log}));
  registry.add(std::make_unique<OpenAiClient>(
      ProviderWiring{std::string(kOpenAiBaseUrl), new_provider_http_client(), log}));
  registry.add(std::make_unique<AnthropicClient>(
      ProviderWiring{std::string(kAnthropicBaseUrl), new_provider_http_client(), log}));
  return registry;
}

}  // namespace mirevast::ai
