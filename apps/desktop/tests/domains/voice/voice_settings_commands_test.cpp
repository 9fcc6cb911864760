// The voice system's settings commands through the dispatcher over a migrated database: the
// three sections' defaults, a save that is read back exactly as given (no range is checked),
// an absent device stored as the empty text, and a save that fails.

#include <gtest/gtest.h>

#include "db/pool.hpp"
#include "support/command_harness.hpp"
#include "support/test_database.hpp"

namespace mirevast::voice {
namespace {

using testing::migrated_template;
using testing::TestDatabase;

// Holds the complete serialised answer, not just the message, because call returns the whole text.
// An error answer with an additional member would therefore no longer match.
constexpr std::string_view kDatabaseFailure =
    R"({"message":"Datenbankfehler. Bitte versuche es erneut."})";

class VoiceSettingsCommandsTest : public ::testing::Test {
 protected:
  // Runs after db and commands are built and gives the commands a pool over the test database's
  // file. A constructor cannot use the ASSERT macros, so a failed open is recorded with EXPECT and
  // the state gets a null pool.
  VoiceSettingsCommandsTest() {
    auto opened = db::Pool::open(db.path(), std::nullopt);
    EXPECT_TRUE(opened) << opened.error().message;
    commands.state().pool = opened.value_or(nullptr);
  }

  // Returns the answer as text, so the expectations also pin the member order and the number
  // format, such as 1.0 against 1. Without args the command receives an empty object.
  std::string call(std::string_view name, Json args = Json::object()) {
    return commands.text(name, std::move(args));
  }

  // Reads the settings table directly, bypassing the commands, as "key=value" pairs sorted by key
  // and joined by spaces. group_concat over no rows gives NULL, which coalesce turns into the
  // empty text. The underscore in a prefix is a LIKE wildcard for one character.
  std::string rows(std::string_view prefix) {
    return db.text(
        "SELECT coalesce(group_concat(key || '=' || value, ' '), '') FROM (SELECT * FROM settings "
        "WHERE key LIKE '" +
        std::string(prefix) + "%' ORDER BY key)");
  }

  // Declared before commands, so it is built first and destroyed last: the pool in the command
  // state uses this database's file.
  TestDatabase db{migrated_template()};
  testing::CommandHarness commands;
};

TEST_F(VoiceSettingsCommandsTest, AreAsynchronousSettingsCommandsAnsweringTheDefaults) {
  for (std::string_view name :
       {"get_voice_settings", "save_voice_settings", "get_tts_settings", "save_tts_settings",
        "get_wake_word_settings", "save_wake_word_settings"}) {
    // The null check has to be an ASSERT, since the next lines dereference spec.
    const commands::CommandSpec* spec = commands.registry().find(name);
    ASSERT_NE(spec, nullptr) << name;
    EXPECT_EQ(spec->kind, commands::Kind::async) << name;
    EXPECT_EQ(spec->owner, commands::Subsystem::settings) << name;
  }
  // Nothing has been saved in this test, so the three answers are the defaults. A device that is
  // not set is answered as null, not as an empty text.
  EXPECT_EQ(
      call("get_voice_settings"),
      R"({"enabled":true,"inputDevice":null,"vadSensitivity":0.3,"pushToTalkKey":"Alt+Space"})");
  EXPECT_EQ(call("get_tts_settings"),
            R"({"enabled":true,"autoSpeak":true,"volume":1.0,"speed":1.45,"outputDevice":null,)"
            R"("greetOnStartup":false})");
  EXPECT_EQ(call("get_wake_word_settings"),
            R"({"enabled":false,"inputDevice":null,"acknowledgment":"sound",)"
            R"("followUpTimeoutSecs":6.0,"bargeInMode":"wake_interrupt"})");
}

TEST_F(VoiceSettingsCommandsTest, SavesAreStoredAsGivenAndReadBack) {
  const Json voice = {
      {"enabled", false}, {"inputDevice", nullptr}, {"vadSensitivity", 7.5}, {"pushToTalkKey", ""}};
  EXPECT_EQ(call("save_voice_settings", {{"settings", voice}}), "null");
  // The null device is stored as an empty value, and reading it back turns it into null again.
  EXPECT_EQ(rows("voice_"),
            "voice_enabled=false voice_input_device= voice_push_to_talk_key= "
            "voice_vad_sensitivity=7.5");
  // Comparing the dumps works because voice lists its members in the order in which the command
  // answers them.
  EXPECT_EQ(call("get_voice_settings"), voice.dump());

  // The volume is given as the integer 1: it is stored as "1" but answered as 1.0, so this answer
  // is spelled out instead of compared with tts.dump().
  const Json tts = {{"enabled", true}, {"autoSpeak", false},    {"volume", 1},
                    {"speed", 0.7},    {"outputDevice", "USB"}, {"greetOnStartup", true}};
  EXPECT_EQ(call("save_tts_settings", {{"settings", tts}}), "null");
  EXPECT_EQ(rows("tts_volume"), "tts_volume=1");
  EXPECT_EQ(call("get_tts_settings"),
            R"({"enabled":true,"autoSpeak":false,"volume":1.0,"speed":0.7,"outputDevice":"USB",)"
            R"("greetOnStartup":true})");

  const Json wake = {{"enabled", true},
                     {"inputDevice", "Mikrofon (USB)"},
                     {"acknowledgment", "both"},
                     {"followUpTimeoutSecs", 0},
                     {"bargeInMode", "natural"}};
  EXPECT_EQ(call("save_wake_word_settings", {{"settings", wake}}), "null");
  // The first piece needs the json delimiter, because the device name ends in a bracket followed
  // by a quote, which would close a plain raw string.
  EXPECT_EQ(call("get_wake_word_settings"),
            R"json({"enabled":true,"inputDevice":"Mikrofon (USB)","acknowledgment":"both",)json"
            R"("followUpTimeoutSecs":0.0,"bargeInMode":"natural"})");
}

TEST_F(VoiceSettingsCommandsTest, AMalformedSectionIsRefusedBeforeAnythingIsWritten) {
  EXPECT_EQ(call("save_wake_word_settings",
                 {{"settings", {{"enabled", true}, {"acknowledgment", "Sound"}}}}),
            "„settings“ hat nicht die erwartete Form.");
  EXPECT_EQ(call("save_voice_settings", {{"settings", {{"enabled", true}}}}),
            "„settings“ hat nicht die erwartete Form.");
  // A missing argument has its own message, distinct from the one for an argument of the wrong
  // shape.
  EXPECT_EQ(call("save_tts_settings"), "„settings“ fehlt.");
  EXPECT_EQ(rows("wake_"), "");
}

// The section is written in one transaction: a refused key leaves every key as it was.
TEST_F(VoiceSettingsCommandsTest, AFailedSaveLeavesTheWholeSectionAsItWas) {
  const std::string before = rows("tts_");
  // ABORT undoes only the refused statement. Keys written earlier in the same save disappear only
  // if the surrounding transaction is rolled back, which the comparison with before checks.
  db.exec(
      "CREATE TRIGGER refuse_volume BEFORE INSERT ON settings WHEN NEW.key = 'tts_volume' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  const Json tts = {{"enabled", false}, {"autoSpeak", false},    {"volume", 0.5},
                    {"speed", 1.0},     {"outputDevice", "Out"}, {"greetOnStartup", true}};
  EXPECT_EQ(call("save_tts_settings", {{"settings", tts}}), kDatabaseFailure);
  EXPECT_EQ(rows("tts_"), before);

  // Without the table the read fails too, and must answer the error and not the defaults.
  db.exec("DROP TABLE settings");
  EXPECT_EQ(call("get_wake_word_settings"), kDatabaseFailure);
}

}  // namespace
}  // namespace mirevast::voice
