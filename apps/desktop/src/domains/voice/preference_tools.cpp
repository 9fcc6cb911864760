/*
 * Provides two tools, one that reads the user's preferences and one that changes a single general
 * setting. Both borrow a database connection from the pool and turn any failure into an outcome
 * with a readable text. The write path loads the general section, lets apply_preference alter the
 * copy in memory and stores the section as a whole, so settings that were not asked about are
 * written back as loaded.
 */
#include "domains/voice/preference_tools.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/value_forms.hpp"
#include "db/pool.hpp"
#include "domains/settings/general_settings.hpp"
#include "domains/voice/voice_settings.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::voice {

using namespace tools;

namespace {

// Words are compared after trimming and lower-casing, so entries must be in lower case. Each array
// size must equal its number of words: a larger one would leave empty entries, and blank text
// would then match.
constexpr std::array<std::string_view, 7> kYesWords = {"1", "ja", "an", "on", "ein", "yes", "true"};
constexpr std::array<std::string_view, 6> kNoWords = {"0", "no", "aus", "off", "nein", "false"};

std::string database_text(const db::DbError& error) {
  return tool_error(error).message;
}

struct Preferences {
  settings::GeneralSettings general;
  voice::TtsSettings tts;
  voice::VoiceSettings voice;
};

// All three sections must load; one failure fails the whole read, so no half-filled Preferences
// gets out.
std::expected<Preferences, db::DbError> load_preferences(sqlite3* db) {
  Preferences preferences;
  MIREVAST_TRY(preferences.general, settings::load_general_settings(db));
  MIREVAST_TRY(preferences.tts, voice::load_tts_settings(db));
  MIREVAST_TRY(preferences.voice, voice::load_voice_settings(db));
  return preferences;
}

// The change the key and value ask for, applied to `general`; the previous value's text, or
// the outcome that answers the call instead.
std::expected<std::string, ToolOutcome> apply_preference(settings::GeneralSettings& general,
                                                         const std::string& key,
                                                         const std::string& value) {
  // The keys handled here are the ones that may be changed. A new one must also be added to the
  // enum in the write tool's schema.
  if (key == "language") {
    const std::string_view language = base::trim_white_space(value);
    // The schema's minimum length of 1 lets a lone space through; trimmed, it is empty, and the
    // user is asked for the language instead of having it erased.
    if (language.empty()) {
      return std::unexpected(missing_fields_outcome("Welche Sprache?", {"value"}));
    }
    // Copied before the assignment below overwrites it, because the outcome reports both old and
    // new value.
    std::string previous = general.language;
    general.language = std::string(language);
    return previous;
  }
  if (key == "minimize_to_tray") {
    const auto answer = parse_yes_no(value);
    if (!answer) {
      return std::unexpected(
          missing_fields_outcome(fmt::format("„{}“ ist kein Ja oder Nein.", value), {"value"}));
    }
    // Turned into text because the function returns the previous value as a string for either key.
    std::string previous = base::bool_text(general.minimize_to_tray);
    general.minimize_to_tray = *answer;
    return previous;
  }
  // Keys outside the list are refused here too, so the rule doesn't depend on the schema having
  // been enforced.
  return std::unexpected(
      failed_outcome(fmt::format("„{}“ ist keine Einstellung, die ich ändern darf.", key)));
}

}  // namespace

// Gives three answers: " JA " becomes "ja" and yields true, "aus" yields false, and anything in
// neither list, such as "vielleicht", yields none so that the caller can ask again.
std::optional<bool> parse_yes_no(std::string_view text) {
  const std::string word = base::to_lower(base::trim_white_space(text));
  if (std::find(kYesWords.begin(), kYesWords.end(), word) != kYesWords.end()) {
    return true;
  }
  if (std::find(kNoWords.begin(), kNoWords.end(), word) != kNoWords.end()) {
    return false;
  }
  return std::nullopt;
}

ArmResult preferences_read_arm(const ArmInput& input) {
  auto connection = input.state.pool->acquire();
  if (!connection) {
    return failed_outcome(database_text(connection.error()));
  }
  auto loaded = load_preferences(connection->get());
  if (!loaded) {
    return failed_outcome(database_text(loaded.error()));
  }
  const Preferences& preferences = *loaded;
  // The sentence names only the language and whether speech output is on; the JSON also carries
  // auto-speak and voice input.
  return ok_outcome(fmt::format("Sprache {}, Sprachausgabe {}.", preferences.general.language,
                                preferences.tts.enabled ? "an" : "aus"),
                    Json{{"store", kStoreDevice},
                         {"language", preferences.general.language},
                         {"tts_enabled", preferences.tts.enabled},
                         {"tts_auto_speak", preferences.tts.auto_speak},
                         {"voice_input_enabled", preferences.voice.enabled}});
}

ArmResult preferences_write_arm(const ArmInput& input) {
  const std::string key = argument_text(input.call.arguments, "key");
  const std::string value = argument_text(input.call.arguments, "value");
  auto connection = input.state.pool->acquire();
  if (!connection) {
    return failed_outcome(database_text(connection.error()));
  }
  // A raw pointer borrowed from the pooled connection, so `connection` has to stay in scope until
  // the last use of it.
  sqlite3* const db = connection->get();
  auto general = settings::load_general_settings(db);
  if (!general) {
    return failed_outcome(database_text(general.error()));
  }
  // Changes only the loaded copy. A refused key or an unusable value returns below before anything
  // reaches the database.
  auto previous = apply_preference(*general, key, value);
  if (!previous) {
    return std::move(previous).error();
  }
  // The whole section in one commit: a failure leaves neither half of the change behind.
  auto stored = settings::store_general_settings(db, *general);
  if (!stored) {
    return failed_outcome(database_text(stored.error()));
  }
  // "value" repeats the argument, while the last two fields show the section as stored: for
  // minimize_to_tray with "ja", "value" is "ja" and "minimize_to_tray" is true.
  return ok_outcome(fmt::format("{}: {} → {}.", key, *previous, value),
                    Json{{"key", key},
                         {"previous", *previous},
                         {"value", value},
                         {"language", general->language},
                         {"minimize_to_tray", general->minimize_to_tray}});
}

namespace {

constexpr ToolSpec kPreferencesReadTool = catalogue_entry(
    {"preferences_read", RiskTier::read},
    {"get_general_settings", "",
     "get_tts_settings get_voice_settings get_wake_word_settings get_communication_profile "
     "get_ai_identity get_market_data_settings get_provider_settings get_organization"},
    {"Liest die Benutzerpräferenzen: Sprache, Sprachausgabe, bevorzugter Browser.", "Keine.",
     "Die aktuellen Werte."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json");
// The enum must name the same keys that apply_preference handles: a key missing here is not
// offered, and one known only here would be refused when called.
constexpr ToolSpec kPreferencesWriteTool = catalogue_entry(
    {"preferences_write", RiskTier::medium, "settings"},
    {"save_general_settings", "",
     "save_tts_settings save_voice_settings save_wake_word_settings save_communication_profile "
     "save_ai_identity save_invoice_settings save_market_data_settings rename_organization"},
    {"Ändert eine erlaubte Benutzerpräferenz auf ausdrücklichen Auftrag.",
     "Ein ausdrücklicher Auftrag des Benutzers, diese Einstellung zu ändern.",
     "Ein erneutes Lesen zeigt den neuen Wert."},
    R"json({"type":"object","properties":{"key":{"type":"string","enum":["language","minimize_to_tray"]},"value":{"type":"string","minLength":1}},"required":["key","value"],"additionalProperties":false})json");

// Ties each specification to the function that answers it. register_preference_tools adds exactly
// this table, so a new tool needs an entry here to be registered.
constexpr Tool kPreferenceTools[] = {
    {kPreferencesReadTool, {.arm = preferences_read_arm}},
    {kPreferencesWriteTool, {.arm = preferences_write_arm}},
};

}  // namespace

void register_preference_tools(ToolRegistry& registry) {
  registry.add("settings", Place::device, kPreferenceTools);
}

}  // namespace mirevast::voice
