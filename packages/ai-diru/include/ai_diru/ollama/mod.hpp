#pragma once
// The provider for a model server on the user's own machine: no key, plain HTTP. The key
// argument is ignored; callers pass an empty text.

#include "ai_diru/http_provider.hpp"

namespace mirevast::ai {

class OllamaClient final : public HttpProvider {
 public:
  explicit OllamaClient(ProviderWiring wiring) : HttpProvider(std::move(wiring)) {}

  std::string_view id() const override { return "ollama"; }
  bool requires_api_key() const override { return false; }

 private:
  std::expected<void, AiError> check(std::string_view api_key) const override;
  std::expected<ChatStream, AiError> start(std::string_view api_key,
                                           ChatRequest request) const override;
};

}  // namespace mirevast::ai
