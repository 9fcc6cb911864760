// A payout proposed from the user's words by the active model, through the dispatcher, with
// the providers pointed at a loopback Ollama: what the model is asked, the answers that make a
// proposal, and those that do not.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai_diru/registry.hpp"
#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/ollama_double.hpp"

namespace mirevast::payouts {
namespace {

class PayoutFromTextTest : public ::testing::Test {
 protected:
  PayoutFromTextTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.data_dir = live.data_dir();
    state.providers = ai::build_provider_registry({}, ollama.base_url());
  }

  Json draft(std::string text = "Shopify hat mir im März 1.200 € ausgezahlt") {
    return commands.call("draft_payout_from_text", {{"text", std::move(text)}});
  }

  testing::LiveDatabase live;
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
  test::OllamaDouble ollama;
};

TEST_F(PayoutFromTextTest, TheModelsFencedObjectIsTheProposal) {
  ollama.answer_deltas({"```json\n{\"occurredOn\":\"2025-03-31\",\"amountCents\":",
                        "120000,\"currency\":\"EUR\",\"description\":\"Shopify März\"}\n```"});
  EXPECT_EQ(draft(), Json::parse(R"({"occurredOn":"2025-03-31","amountCents":120000,)"
                                 R"("currency":"EUR","description":"Shopify März"})"));

  const auto requests = ollama.requests();
  ASSERT_EQ(requests.size(), 1u);
  const Json body = Json::parse(requests[0].body);
  EXPECT_EQ(body["model"], "llama3.1");
  ASSERT_EQ(body["messages"].size(), 2u);
  EXPECT_EQ(body["messages"][0]["role"], "system");
  EXPECT_TRUE(body["messages"][0]["content"].get<std::string>().starts_with(
      "Du extrahierst aus einer deutschen Nutzeranfrage einen Payout-Eintrag.\n"));
  EXPECT_EQ(body["messages"][1],
            (Json{{"role", "user"}, {"content", "Shopify hat mir im März 1.200 € ausgezahlt"}}));
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 0);
}

TEST_F(PayoutFromTextTest, AnswersThatAreNoProposalSayWhy) {
  const std::string unreadable =
      "Konnte keinen gültigen Payout-Vorschlag aus der Antwort extrahieren.";
  const std::string bulky(1024, 'x');
  struct Case {
    std::vector<std::string> deltas;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{R"({"occurredOn":"31.03.2025","amountCents":100,"currency":"EUR","description":"d"})"},
       "Kein gültiges Datum (YYYY-MM-DD) erkannt."},
      {{R"({"occurredOn":"2025-03-31","amountCents":0,"currency":"EUR","description":"d"})"},
       "Der erkannte Betrag muss größer als null sein."},
      {{R"({"error":"amount_missing"})"}, unreadable},
      {{"Gern! Das war eine Auszahlung."}, unreadable},
      // An answer that runs on without end is cut off, not held whole.
      {std::vector<std::string>(65, bulky), unreadable},
  };
  // Each says what to do next: a clearer sentence, or the payout entered by hand.
  for (const Case& c : cases) {
    ollama.answer_deltas(c.deltas);
    EXPECT_EQ(draft(), (Json{{"message", c.message}, {"code", "draft_unreadable"}}))
        << c.deltas.front().substr(0, 80);
  }
}

// A provider that cannot answer is named, with the way on: to the provider (is it running?) or
// to its setup in the settings (provider and key).
TEST_F(PayoutFromTextTest, AProviderThatCannotAnswerIsNamed) {
  ollama.refuse_chat(500);
  EXPECT_EQ(draft(), (Json{{"message", "Das lokale KI-Modell ist gerade nicht verfügbar."},
                           {"code", "ai_unreachable"}}));

  live.exec("INSERT OR REPLACE INTO settings (key, value) VALUES ('active_provider', 'openai')");
  EXPECT_EQ(draft(), (Json{{"message", "Kein API-Schlüssel hinterlegt."}, {"code", "ai_setup"}}));
  live.exec("UPDATE settings SET value = 'retired' WHERE key = 'active_provider'");
  EXPECT_EQ(draft(), (Json{{"message", "Unbekannter KI-Anbieter."}, {"code", "ai_setup"}}));
  EXPECT_EQ(ollama.requests().size(), 1u);
}

}  // namespace
}  // namespace mirevast::payouts
