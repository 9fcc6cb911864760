// The market data settings commands over a migrated database and an in-memory credential
// store: the exact mode check, the provider row and key kept apart, and a key stored only with
// a provider and when it is more than blanks.

#include <gtest/gtest.h>

#include "commands/to_failure.hpp"
#include "db/pool.hpp"
#include "support/command_harness.hpp"
#include "support/memory_secret_store.hpp"
#include "support/test_database.hpp"

namespace mirevast::trading {
namespace {

using testing::migrated_template;
using testing::TestDatabase;

// Drives the two market data settings commands by name through a command harness and compares
// their JSON replies as exact text, so the order of the members counts too. The fixture joins a
// migrated database and an in-memory secret store into the application state the commands run on.
// The tests save, read back through the get command, and then look behind it, into the store by
// entry name or into the settings table by SQL. That second look is what shows the key and the
// settings rows to be kept apart.
class MarketDataSettingsTest : public ::testing::Test {
 protected:
  MarketDataSettingsTest() {
    auto opened = db::Pool::open(db.path(), std::nullopt);
    // A constructor cannot use a fatal ASSERT, so a failed open is only recorded here and leaves
    // the pool null.
    EXPECT_TRUE(opened) << opened.error().message;
    state.pool = opened.value_or(nullptr);
    state.secrets = store;
  }

  std::string call(std::string_view name, Json args = Json::object()) {
    return commands.text(name, std::move(args));
  }

  // Two layers can be empty, the read itself and the entry it found, and both come out as nullopt.
  // The text is copied because the local value that holds it ends with this call.
  std::optional<std::string> stored(std::string_view entry) {
    auto value = store->get(entry);
    return value && *value ? std::optional(std::string((*value)->view())) : std::nullopt;
  }

  TestDatabase db{migrated_template()};
  // The test keeps its own share of the store, so it can inspect entries and switch the store off
  // after the state has received it.
  std::shared_ptr<platform::MemorySecretStore> store =
      std::make_shared<platform::MemorySecretStore>();
  testing::CommandHarness commands;
  // Refers into the harness, so it has to be declared after it.
  runtime::AppState& state = commands.state();
};

TEST_F(MarketDataSettingsTest, ModeProviderAndKeyAreStoredApart) {
  EXPECT_EQ(call("get_market_data_settings"),
            R"({"mode":"estimated","providerId":null,"hasApiKey":false,"keyringError":null})");
  EXPECT_EQ(call("save_market_data_settings",
                 {{"mode", "real"}, {"providerId", "databento"}, {"apiKey", "  k1  "}}),
            "null");
  // The blanks around the key survive: the check for blanks decides whether to store, and does not
  // trim what is stored.
  EXPECT_EQ(stored("market_data_databento_api_key"), "  k1  ");
  EXPECT_EQ(call("get_market_data_settings"),
            R"({"mode":"real","providerId":"databento","hasApiKey":true,"keyringError":null})");

  // Blanks keep the earlier key; another provider finds none of its own.
  EXPECT_EQ(call("save_market_data_settings",
                 {{"mode", "real"}, {"providerId", "databento"}, {"apiKey", "   "}}),
            "null");
  EXPECT_EQ(stored("market_data_databento_api_key"), "  k1  ");
  EXPECT_EQ(call("save_market_data_settings",
                 {{"mode", "estimated"}, {"providerId", "polygon"}, {"apiKey", nullptr}}),
            "null");
  EXPECT_EQ(call("get_market_data_settings"),
            R"({"mode":"estimated","providerId":"polygon","hasApiKey":false,"keyringError":null})");

  // Without a provider the key is not stored anywhere.
  EXPECT_EQ(call("save_market_data_settings", {{"mode", "real"}, {"apiKey", "k2"}}), "null");
  // This is the name the entry would get with nothing between the two underscores where the
  // provider id goes.
  EXPECT_EQ(stored("market_data__api_key"), std::nullopt);
  EXPECT_EQ(call("get_market_data_settings"),
            R"({"mode":"real","providerId":null,"hasApiKey":false,"keyringError":null})");
  EXPECT_EQ(db.text("SELECT value FROM settings WHERE key = 'market_data_provider_id'"), "");
}

TEST_F(MarketDataSettingsTest, OnlyTheExactModesAreTakenAndARefusalWritesNothing) {
  for (const char* mode : {"REAL", "Real", " real", "estimated ", ""}) {
    EXPECT_EQ(call("save_market_data_settings", {{"mode", mode}, {"apiKey", "k"}}),
              R"({"message":"Ungültiger Modus (erlaubt: estimated, real)."})")
        << mode;
  }
  // One count after the loop covers all the refused modes, because they ran against the same
  // database.
  EXPECT_EQ(db.text("SELECT count(*) FROM settings WHERE key LIKE 'market_data_%'"), "0");
  // Written past the save command, which would refuse it. Reading does not fail on an unknown mode
  // but falls back to estimated.
  db.exec("INSERT INTO settings (key, value) VALUES ('market_data_mode', 'REAL')");
  EXPECT_EQ(call("get_market_data_settings"),
            R"({"mode":"estimated","providerId":null,"hasApiKey":false,"keyringError":null})");
}

TEST_F(MarketDataSettingsTest, AStoreThatFailsIsReportedOnSaveAndReadsAsNoKey) {
  ASSERT_EQ(call("save_market_data_settings",
                 {{"mode", "real"}, {"providerId", "databento"}, {"apiKey", "k1"}}),
            "null");
  // Switched off only after a good save, so a key does exist and hasApiKey turns false purely
  // because it cannot be read.
  store->set_available(false);
  EXPECT_EQ(call("get_market_data_settings"),
            (Json{{"mode", "real"},
                  {"providerId", "databento"},
                  {"hasApiKey", false},
                  {"keyringError", platform::kCredentialUnreachableText}}
                 .dump()));
  EXPECT_EQ(call("save_market_data_settings",
                 {{"mode", "estimated"}, {"providerId", "databento"}, {"apiKey", "k2"}}),
            (Json{{"message", platform::kCredentialUnreachableText}, {"code", "keyring_unusable"}}
                 .dump()));
  // The first save left real here. The failed second save still changed the mode, so an error
  // about the key does not mean that the settings rows are untouched.
  EXPECT_EQ(db.text("SELECT value FROM settings WHERE key = 'market_data_mode'"), "estimated");
}

}  // namespace
}  // namespace mirevast::trading
