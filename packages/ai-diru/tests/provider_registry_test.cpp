/*
 * Builds the registry with an empty log sink and checks what callers can rely on: the order of the
 * providers, which of them require an API key, and a null pointer from find for an id that is not
 * registered.
 */
#include <gtest/gtest.h>

#include "ai_diru/registry.hpp"

namespace mirevast::ai {
namespace {

TEST(ProviderRegistry, HoldsTheThreeProvidersInOrder) {
  const ProviderRegistry registry = build_provider_registry(LogSink{});
  std::vector<std::string_view> ids;
  for (const auto& provider : registry.providers()) {
    ids.push_back(provider->id());
  }
  EXPECT_EQ(ids, (std::vector<std::string_view>{"ollama", "openai", "anthropic"}));
  EXPECT_FALSE(registry.find("ollama")->requires_api_key());
  EXPECT_TRUE(registry.find("openai")->requires_api_key());
  EXPECT_TRUE(registry.find("anthropic")->requires_api_key());
  EXPECT_EQ(registry.find("mistral"), nullptr);
  EXPECT_EQ(registry.find(""), nullptr);
}

}  // namespace
}  // namespace mirevast::ai
