// The general and provider settings commands, dispatched as tasks on a pool over a migrated
// database file.

#include <gtest/gtest.h>

#include "ai_diru/registry.hpp"
#include "db/pool.hpp"
#include "domains/settings/provider_settings.hpp"
#include "domains/settings/settings_service.hpp"
#include "support/command_harness.hpp"
#include "support/test_database.hpp"

namespace mirevast::settings {
namespace {

using testing::migrated_template;
using testing::TestDatabase;

// Both kinds of database failure below answer with this one text: a save stopped by a trigger and
// a read of a dropped table. The wording SQLite gives, such as the trigger's "refused", must not
// show up in the answer.
constexpr std::string_view kDatabaseFailure =
    R"({"message":"Datenbankfehler. Bitte versuche es erneut."})";

// Members are built in the order of their declaration and before the constructor's body, so the
// database file exists and state already refers to the harness's state when the pool is opened on
// it.
class SettingsCommandsTest : public ::testing::Test {
 protected:
  SettingsCommandsTest() {
    auto opened = db::Pool::open(db.path(), std::nullopt);
    EXPECT_TRUE(opened) << opened.error().message;
    // EXPECT_TRUE only records the failure and goes on, so value_or keeps this line from reading a
    // value that is not there; the pool is then null.
    state.pool = opened.value_or(nullptr);
  }

  // The answer's JSON text, or the failure's (a plain text stays unquoted).
  std::string call(std::string_view name, Json args = Json::object()) {
    return commands.text(name, std::move(args));
  }

  // The rows sorted by key and joined as key=value, for example "language=en
  // minimize_to_tray=false". group_concat gives NULL over no rows, which coalesce turns into an
  // empty string. Keys that begin with tts_ are left out, so a test can compare the whole text.
  std::string settings_rows() {
    return db.text(
        "SELECT coalesce(group_concat(key || '=' || value, ' '), '') FROM (SELECT * FROM settings "
        "WHERE key NOT LIKE 'tts_%' ORDER BY key)");
  }

  // Declared before the harness, so it is destroyed after it: the state that got the pool goes
  // before the database file does.
  TestDatabase db{migrated_template()};
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

TEST_F(SettingsCommandsTest, AreAsynchronousCommandsOfTheSettingsSubsystem) {
  for (std::string_view name : {"get_general_settings", "save_general_settings",
                                "get_provider_settings", "save_provider_settings"}) {
    const commands::CommandSpec* spec = commands.registry().find(name);
    // Stops the test here, because the next lines dereference the pointer.
    ASSERT_NE(spec, nullptr) << name;
    EXPECT_EQ(spec->kind, commands::Kind::async);
    EXPECT_EQ(spec->owner, commands::Subsystem::settings);
  }
}

TEST_F(SettingsCommandsTest, AnEmptyTableAnswersTheDefaults) {
  // The comparison is on the JSON text, so the order of the members counts as well as their
  // values.
  EXPECT_EQ(call("get_general_settings"),
            R"({"startWithWindows":false,"minimizeToTray":true,"language":"de"})");
  EXPECT_EQ(call("get_provider_settings"),
            R"({"activeProvider":"ollama","ollamaModel":"llama3.1"})");
}

TEST_F(SettingsCommandsTest, SavingGeneralSettingsStoresThemAndSetsTheCloseFlag) {
  Json settings = {{"startWithWindows", true}, {"minimizeToTray", false}, {"language", "en"}};
  EXPECT_EQ(call("save_general_settings", {{"settings", settings}}), "null");
  // The flag lives in memory, apart from the table; it has to follow a save at once.
  EXPECT_FALSE(state.service<SettingsService>().minimize_to_tray->load());
  // Only two of the three values become rows. startWithWindows was sent as true, has no row here,
  // and so reads back as false below.
  EXPECT_EQ(settings_rows(), "language=en minimize_to_tray=false");
  EXPECT_EQ(call("get_general_settings"),
            R"({"startWithWindows":false,"minimizeToTray":false,"language":"en"})");
}

// The profile keeps that the tour was seen, for a page whose own storage does not know it.
TEST_F(SettingsCommandsTest, TheProductTourIsDoneOnceItIsSavedAndStaysSo) {
  EXPECT_EQ(call("get_product_tour_done"), "false");
  EXPECT_EQ(call("save_product_tour_done"), "null");
  // A repeated save meets the key that is already stored; it must neither fail nor leave a second
  // row.
  EXPECT_EQ(call("save_product_tour_done"), "null");
  EXPECT_EQ(call("get_product_tour_done"), "true");
  EXPECT_EQ(settings_rows(), "product_tour_done=true");
}

TEST_F(SettingsCommandsTest, ARefusedArgumentWritesNothing) {
  const std::string before = settings_rows();
  // One member missing makes the form wrong, while a call without the argument at all, as in the
  // next check, gets a text of its own.
  EXPECT_EQ(call("save_provider_settings", {{"settings", {{"activeProvider", "openai"}}}}),
            "„settings“ hat nicht die erwartete Form.");
  EXPECT_EQ(call("save_provider_settings"), "„settings“ fehlt.");
  EXPECT_EQ(call("save_general_settings",
                 {{"settings", {{"startWithWindows", false}, {"minimizeToTray", false}}}}),
            "„settings“ hat nicht die erwartete Form.");
  EXPECT_EQ(settings_rows(), before);
  // The refused call asked for false, so a flag that is still true shows that nothing was applied
  // before the form was checked.
  EXPECT_TRUE(state.service<SettingsService>().minimize_to_tray->load());
}

TEST_F(SettingsCommandsTest, UnknownProvidersAndLanguagesAreRefusedAndWriteNothing) {
  // An array is read by position, here startWithWindows, minimizeToTray, language. Storing valid
  // values first gives the refused saves below something to overwrite, so a stray write would
  // change the rows.
  ASSERT_EQ(call("save_general_settings", {{"settings", Json::array({false, true, "en"})}}),
            "null");
  ASSERT_EQ(call("save_provider_settings", {{"settings", Json::array({"openai", "llama3.2"})}}),
            "null");
  const std::string before = settings_rows();
  // Names must match exactly: "OpenAI" is refused though "openai" is accepted. The empty language
  // and one of 1 << 20 = 1048576 characters get the same answer as "fr".
  const std::pair<std::string_view, Json> cases[] = {
      {"save_provider_settings", {{"activeProvider", "mistral"}, {"ollamaModel", "x"}}},
      {"save_provider_settings", {{"activeProvider", "OpenAI"}, {"ollamaModel", "x"}}},
      {"save_general_settings",
       {{"startWithWindows", false}, {"minimizeToTray", false}, {"language", "fr"}}},
      {"save_general_settings",
       {{"startWithWindows", false}, {"minimizeToTray", false}, {"language", ""}}},
      {"save_general_settings",
       {{"startWithWindows", false},
        {"minimizeToTray", false},
        {"language", std::string(1 << 20, 'd')}}},
  };
  for (const auto& [command, settings] : cases) {
    EXPECT_EQ(call(command, {{"settings", settings}}), "„settings“ hat nicht die erwartete Form.");
  }
  EXPECT_EQ(settings_rows(), before);
  EXPECT_TRUE(state.service<SettingsService>().minimize_to_tray->load());
}

TEST(ProviderSettingsForm, AcceptsExactlyTheRegisteredProviders) {
  const ai::ProviderRegistry registry = ai::build_provider_registry(ai::LogSink{});
  std::vector<std::string_view> registered;
  for (const auto& provider : registry.providers()) {
    registered.push_back(provider->id());
  }
  // Vectors compare element by element, so the order counts too: a provider added to the registry
  // has to stand at the same place in kChatProviders.
  EXPECT_EQ(registered,
            std::vector<std::string_view>(kChatProviders.begin(), kChatProviders.end()));
}

TEST_F(SettingsCommandsTest, ProviderSettingsAreStoredAsGiven) {
  // An empty model name is valid and is stored as such, and the unknown member "extra" is dropped
  // without a refusal.
  Json settings = {{"activeProvider", "anthropic"}, {"ollamaModel", ""}, {"extra", 1}};
  EXPECT_EQ(call("save_provider_settings", {{"settings", settings}}), "null");
  EXPECT_EQ(call("get_provider_settings"), R"({"activeProvider":"anthropic","ollamaModel":""})");
  EXPECT_EQ(call("save_provider_settings", {{"settings", Json::array({"openai", "llama3.2"})}}),
            "null");
  // The second save replaced both earlier values, so each key still has one row.
  EXPECT_EQ(settings_rows(), "active_provider=openai ollama_model=llama3.2");
}

TEST_F(SettingsCommandsTest, AFailedSaveChangesNeitherTheTableNorTheCloseFlag) {
  // The trigger lets the save begin and fails it at the language row.
  db.exec(
      "CREATE TRIGGER refuse_language BEFORE INSERT ON settings WHEN NEW.key = 'language' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  Json settings = {{"startWithWindows", false}, {"minimizeToTray", false}, {"language", "en"}};
  EXPECT_EQ(call("save_general_settings", {{"settings", settings}}), kDatabaseFailure);
  EXPECT_TRUE(state.service<SettingsService>().minimize_to_tray->load());
  // No minimize_to_tray row is left behind either: the two values are stored together or not at
  // all.
  EXPECT_EQ(settings_rows(), "");

  // The pool stays open and only the table is gone, so these reads fail in their statement and
  // must not fall back to the defaults an empty table gives.
  db.exec("DROP TABLE settings");
  EXPECT_EQ(call("get_general_settings"), kDatabaseFailure);
  EXPECT_EQ(call("get_provider_settings"), kDatabaseFailure);
}

}  // namespace
}  // namespace mirevast::settings
