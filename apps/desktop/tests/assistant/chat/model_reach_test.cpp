// The status bar's question whether the next answer's model answers, through check_ai_reach:
// signed in, the hosted chat there, away, back and failing; signed out or where the hosted chat
// has no address, the chosen provider: the local server there and gone, and an account provider
// that refuses the missing key, which has answered all the same.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai_diru/openai/mod.hpp"
#include "ai_diru/registry.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/hosted_fault.hpp"
#include "support/local_http_server.hpp"
#include "support/ollama_double.hpp"
#include "support/one_route_double.hpp"

namespace mirevast::chat {
namespace {

Json reach(std::string_view road, bool reachable) {
  return {{"road", road}, {"reachable", reachable}};
}

class ModelReachTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    ollama.answer_tags({200, "application/json", {R"({"models":[{"name":"qwen3"}]})"}});
    state.providers = ai::build_provider_registry({}, ollama.base_url());
  }

  Json ask(bool signed_in) { return commands.call("check_ai_reach", {{"signedIn", signed_in}}); }

  void choose(std::string_view provider) {
    Json settings = commands.call("get_provider_settings", Json::object());
    settings["activeProvider"] = provider;
    ASSERT_EQ(commands.call("save_provider_settings", {{"settings", settings}}), Json(nullptr));
  }

  test::OllamaDouble ollama;
};

TEST_F(ModelReachTest, SignedInTheHostedChatIsReachedWhileItAnswersBelowAServerFailure) {
  EXPECT_EQ(ask(true), reach("cloud", true));  // its GET is refused for want of a token
  backend.go_away();
  EXPECT_EQ(ask(true), reach("cloud", false));
  backend.come_back();
  EXPECT_EQ(ask(true), reach("cloud", true));
  backend.add_fault({.path_prefix = "/functions/v1/ai-chat",
                     .action = testing::FaultAction::answer,
                     .status = 503,
                     .body = "{}"});
  EXPECT_EQ(ask(true), reach("cloud", false));
  for (const auto& request : backend.requests()) {
    EXPECT_EQ(request.header("Authorization"), "") << "no token is sent to ask";
  }
}

TEST_F(ModelReachTest, OtherwiseTheChosenProviderIsAskedWithoutItsKey) {
  EXPECT_EQ(ask(false), reach("ollama", true));
  point_settings_at(backend.url(), "");  // no hosted chat to answer a signed-in turn either
  EXPECT_EQ(ask(true), reach("ollama", true));
  state.providers = ai::build_provider_registry(
      {}, "http://127.0.0.1:" + std::to_string(testing::unused_local_port()));
  EXPECT_EQ(ask(false), reach("ollama", false));

  testing::OneRouteDouble openai("/v1/models", 401, R"({"error":{"message":"no key"}})");
  ai::ProviderRegistry registry;
  registry.add(std::make_unique<ai::OpenAiClient>(
      ai::ProviderWiring{openai.base_url() + "/v1", net::short_http_client(), {}}));
  state.providers = std::move(registry);
  choose("openai");
  EXPECT_EQ(ask(false), reach("openai", true));
  ASSERT_EQ(openai.requests().size(), 1u);
  EXPECT_EQ(openai.requests()[0].header("Authorization"), "Bearer");
  choose("anthropic");  // chosen, but not registered here
  EXPECT_EQ(ask(false), reach("anthropic", false));
}

}  // namespace
}  // namespace mirevast::chat
