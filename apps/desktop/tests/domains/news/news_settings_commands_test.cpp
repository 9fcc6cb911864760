// The news provider's settings commands and the economic calendar command over a migrated
// database and an in-memory credential store: the provider and its key stored apart, the
// checks of the calendar command in their order, and its failures in German throughout.

#include "domains/news/news_settings_commands.hpp"

#include <gtest/gtest.h>

#include "db/pool.hpp"
#include "platform/credential_error_text.hpp"
#include "support/command_harness.hpp"
#include "support/memory_secret_store.hpp"
#include "support/one_route_double.hpp"
#include "support/test_database.hpp"

namespace mirevast::news {
namespace {

using testing::migrated_template;
using testing::TestDatabase;

// Builds the text of a refusal that carries a message and no code, for comparison with a command's
// whole answer.
std::string message(std::string_view text) {
  return Json{{"message", text}}.dump();
}

// Ties the command harness to a database and a secret store that the tests can also read directly,
// so a test can compare what a command answers with what it stored. The members are constructed in
// the order they are declared, before the constructor body hands the pool and the store to the
// state.
class NewsSettingsCommandsTest : public ::testing::Test {
 protected:
  NewsSettingsCommandsTest() {
    auto opened = db::Pool::open(db.path(), std::nullopt);
    // A constructor cannot use the ASSERT macros, because they return from the function. A failed
    // open is therefore recorded here and leaves the pool null.
    EXPECT_TRUE(opened) << opened.error().message;
    state.pool = opened.value_or(nullptr);
    state.secrets = store;
  }

  std::string call(std::string_view name, Json args = Json::object()) {
    return commands.text(name, std::move(args));
  }

  std::string save(std::string_view provider, std::string_view key) {
    return call("save_news_provider", {{"providerId", provider}, {"apiKey", key}});
  }

  // The calendar command against the loopback service.
  std::string events(std::string_view from, std::string_view to) {
    // Calls the command's function directly instead of going through the dispatcher by name,
    // because only the function takes the address of the service. A failure is dumped as JSON too,
    // so both outcomes compare as text.
    commands::Call request{"list_upcoming_news_events", {{"from", from}, {"to", to}}, &state, {}};
    const commands::Outcome outcome = upcoming_news_events(request, service.base_url());
    return outcome ? outcome->dump() : outcome.error().value.dump();
  }

  // Gives nothing both when the entry is absent and when the store cannot be read, so it only
  // proves absence while the store is available.
  std::optional<std::string> stored(std::string_view entry) {
    auto value = store->get(entry);
    return value && *value ? std::optional(std::string((*value)->view())) : std::nullopt;
  }

  TestDatabase db{migrated_template()};
  std::shared_ptr<platform::MemorySecretStore> store =
      std::make_shared<platform::MemorySecretStore>();
  testing::OneRouteDouble service{"/api/v1/calendar/economic", 200, R"({"economicCalendar":[]})"};
  testing::CommandHarness commands;
  // Refers to the harness's own state and therefore has to be declared after it. What the
  // constructor sets here is what the commands see.
  runtime::AppState& state = commands.state();
};

TEST_F(NewsSettingsCommandsTest, AProviderAndItsKeyAreStoredApartAndForgottenTogether) {
  EXPECT_EQ(call("get_news_settings"),
            R"({"providerId":null,"hasApiKey":false,"keyringError":null})");
  // A blank provider is refused before anything is written: the settings table has no row for it
  // afterwards.
  EXPECT_EQ(save("  ", "key"), message("Kein Anbieter ausgewählt."));
  EXPECT_EQ(db.text("SELECT count(*) FROM settings WHERE key = 'news_provider_id'"), "0");

  EXPECT_EQ(save("finnhub", "fh-1"), "null");
  EXPECT_EQ(stored("news_finnhub_api_key"), "fh-1");
  // A blank key means "keep the stored one", so the provider can be saved again without typing the
  // key anew. It does not delete fh-1.
  EXPECT_EQ(save("finnhub", "   "), "null");
  EXPECT_EQ(stored("news_finnhub_api_key"), "fh-1");
  EXPECT_EQ(call("get_news_settings"),
            R"({"providerId":"finnhub","hasApiKey":true,"keyringError":null})");

  EXPECT_EQ(call("disconnect_news_provider"), "null");
  EXPECT_EQ(stored("news_finnhub_api_key"), std::nullopt);
  EXPECT_EQ(call("get_news_settings"),
            R"({"providerId":null,"hasApiKey":false,"keyringError":null})");
  // Disconnecting with nothing connected succeeds as well, so the command can be repeated.
  EXPECT_EQ(call("disconnect_news_provider"), "null");
  EXPECT_EQ(db.text("SELECT value FROM settings WHERE key = 'news_provider_id'"), "");
}

TEST_F(NewsSettingsCommandsTest, ArgumentsAreRequiredTextsAndTheKeyLeavesNoTrace) {
  // Faults in the arguments are answered as bare text, not as an object with a message. An absent
  // argument and one of the wrong type have different texts.
  EXPECT_EQ(call("save_news_provider", {{"providerId", "finnhub"}}), "„apiKey“ fehlt.");
  EXPECT_EQ(call("list_upcoming_news_events", {{"from", "2024-01-01"}, {"to", 7}}),
            "„to“ muss ein Text sein.");
  store->set_available(false);
  EXPECT_EQ(save("finnhub", "fh"),
            (Json{{"message", platform::kCredentialUnreachableText}, {"code", "keyring_unusable"}}
                 .dump()));
  // The choice itself was stored before the key failed.
  EXPECT_EQ(db.text("SELECT value FROM settings WHERE key = 'news_provider_id'"), "finnhub");
  // Whether a key is stored is unknown while the keyring cannot be read, and the settings say why.
  EXPECT_EQ(call("get_news_settings"), (Json{{"providerId", "finnhub"},
                                             {"hasApiKey", false},
                                             {"keyringError", platform::kCredentialUnreachableText}}
                                            .dump()));
  // Forgetting the provider succeeds even while the keyring is out of reach.
  EXPECT_EQ(call("disconnect_news_provider"), "null");
}

TEST_F(NewsSettingsCommandsTest, TheCalendarChecksItsConditionsInOrder) {
  // Both days are malformed here, yet the absent provider is what gets reported, because it is
  // checked first.
  EXPECT_EQ(events("01.01.2024", "x"), message("Kein Nachrichtenanbieter verbunden."));
  // The provider's name is compared exactly as it was saved: neither the capital letter here nor
  // the trailing space below counts as finnhub, and the refusal quotes the name unchanged.
  ASSERT_EQ(save("Finnhub", "k"), "null");
  EXPECT_EQ(events("2024-01-01", "2024-01-07"),
            message("Anbieter „Finnhub“ ist noch nicht angebunden — aktuell ist nur Finnhub "
                    "implementiert."));
  ASSERT_EQ(save("finnhub ", "k"), "null");
  EXPECT_EQ(events("2024-01-01", "2024-01-07"),
            message("Anbieter „finnhub “ ist noch nicht angebunden — aktuell ist nur Finnhub "
                    "implementiert."));
  // The keys saved under the two other spellings do not serve this one, and the blank key stores
  // none. The missing key is then reported before the impossible month 13.
  ASSERT_EQ(save("finnhub", " "), "null");
  EXPECT_EQ(events("2024-13-01", "2024-01-07"),
            message("Kein API-Key für diesen Anbieter hinterlegt."));
  ASSERT_EQ(save("finnhub", "fh-key"), "null");
  EXPECT_EQ(events("2024-13-01", "2024-01-07"),
            message("Ungültiges Datumsformat (erwartet YYYY-MM-DD)."));
  // The second day is checked as strictly as the first, so one valid day is not enough.
  EXPECT_EQ(events("2024-01-07", "07.01.2024"),
            message("Ungültiges Datumsformat (erwartet YYYY-MM-DD)."));
  // Every refusal above came before the provider was asked.
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(NewsSettingsCommandsTest, TheCalendarAnswersTheProvidersEventsAndItsFailuresInGerman) {
  ASSERT_EQ(save("finnhub", "fh-key"), "null");
  service.answer_with(200, R"({"economicCalendar":[{"event":"ZEW","country":"DE",)"
                           R"("impact":"medium","time":"2024-01-16 10:00:00"}]})");
  // The range runs backwards, from the 20th to the 10th. It is neither refused nor swapped, and
  // the event is passed on as the provider sent it.
  EXPECT_EQ(events("2024-01-20", "2024-01-10"),
            R"([{"id":"DE-2024-01-16 10:00:00-ZEW","headline":"ZEW","country":"DE",)"
            R"("occurredAt":"2024-01-16T10:00:00Z","impact":"medium","actual":null,)"
            R"("estimate":null,"previous":null}])");
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].target,
            "/api/v1/calendar/economic?from=2024-01-20&to=2024-01-10");
  EXPECT_EQ(service.requests()[0].header("X-Finnhub-Token"), "fh-key");

  // The words before the colon follow the kind of the error: a refusal by the provider is
  // introduced as the provider's fault, an unreadable reply as a network fault.
  service.answer_with(429, "{}");
  EXPECT_EQ(events("2024-01-01", "2024-01-07"),
            message("Der Nachrichtenanbieter meldet einen Fehler: Finnhub-Rate-Limit erreicht "
                    "(60 Anfragen/Minute im Free-Tier) — bitte kurz warten."));
  service.answer_with(200, "nicht lesbar");
  EXPECT_EQ(events("2024-01-01", "2024-01-07"),
            message("Netzwerkfehler: Antwort von Finnhub konnte nicht gelesen werden."));
}

}  // namespace
}  // namespace mirevast::news
