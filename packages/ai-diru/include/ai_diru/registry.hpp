#pragma once
// The providers by id, built once at start-up and only read afterwards (by any number of
// tasks at once, without a lock).

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ai_diru/log_sink.hpp"
#include "ai_diru/ollama/client.hpp"
#include "ai_diru/provider.hpp"

namespace mirevast::ai {

class ProviderRegistry {
 public:
  // Keyed by the provider's own id.
  void add(std::unique_ptr<AiProvider> provider);

  // nullptr for an id that is not registered.
  const AiProvider* find(std::string_view id) const;

  // In the order of registration.
  std::span<const std::unique_ptr<AiProvider>> providers() const { return providers_; }

 private:
  std::vector<std::unique_ptr<AiProvider>> providers_;
};

// "ollama", "openai" and "anthropic", in this order, each with an HTTP client of its own
// (connect time-out 10 s, idle time-out 60 s, 300 s for a whole answer): the account providers at
// their fixed base addresses, the local server at the one given. Contacts nobody.
ProviderRegistry build_provider_registry(const LogSink& log,
                                         std::string_view ollama_base_url = kOllamaBaseUrl);

}  // namespace mirevast::ai
