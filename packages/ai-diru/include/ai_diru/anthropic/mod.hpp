#pragma once
// The provider for the Anthropic API, used with the user's own key.

#include "ai_diru/http_provider.hpp"

namespace mirevast::ai {

class AnthropicClient final : public HttpProvider {
 public:
  explicit AnthropicClient(ProviderWiring wiring) : HttpProvider(std::move(wiring)) {}

  std::string_view id() const override { return "anthropic"; }
  bool requires_api_key() const override { return true; }

 private:
  std::expected<void, AiError> check(std::string_view api_key) const override;
  std::expected<ChatStream, AiError> start(std::string_view api_key,
                                           ChatRequest request) const override;
};

}  // namespace mirevast::ai
