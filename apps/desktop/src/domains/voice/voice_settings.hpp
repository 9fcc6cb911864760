#pragma once
// The three sections of the voice system: voice input, speech output and the wake word. Values
// are kept as given (no range is checked); the voice system reads them again when it needs them.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>

#include "base/record_form.hpp"
#include "db/db_error.hpp"
#include "db/settings_store.hpp"

namespace mirevast::voice {

struct VoiceSettings {
  bool enabled = true;
  std::optional<std::string> input_device;
  float vad_sensitivity = 0.3F;
  std::string push_to_talk_key = "Alt+Space";

  bool operator==(const VoiceSettings&) const = default;
};

struct TtsSettings {
  bool enabled = true;
  bool auto_speak = true;
  float volume = 1.0F;
  float speed = 1.45F;
  std::optional<std::string> output_device;
  bool greet_on_startup = false;

  bool operator==(const TtsSettings&) const = default;
};

// Wire names "none", "sound", "voice", "both".
enum class WakeAcknowledgment { none, sound, voice, both };
// Wire names "manual", "wake_interrupt", "natural".
enum class BargeInMode { manual, wake_interrupt, natural };

struct WakeWordSettings {
  bool enabled = false;
  std::optional<std::string> input_device;
  // A stored text that names no variant reads as none, not as this default.
  WakeAcknowledgment acknowledgment = WakeAcknowledgment::sound;
  float follow_up_timeout_secs = 6.0F;
  // A stored text that names no variant reads as this default.
  BargeInMode barge_in_mode = BargeInMode::wake_interrupt;

  bool operator==(const WakeWordSettings&) const = default;
};

const base::RecordForm<VoiceSettings>& voice_settings_form();
const base::RecordForm<TtsSettings>& tts_settings_form();
const base::RecordForm<WakeWordSettings>& wake_word_settings_form();

std::expected<VoiceSettings, db::DbError> load_voice_settings(sqlite3* db);
std::expected<void, db::DbError> store_voice_settings(sqlite3* db, const VoiceSettings& settings);

std::expected<TtsSettings, db::DbError> load_tts_settings(sqlite3* db);
std::expected<void, db::DbError> store_tts_settings(sqlite3* db, const TtsSettings& settings);

std::expected<WakeWordSettings, db::DbError> load_wake_word_settings(sqlite3* db);
std::expected<void, db::DbError> store_wake_word_settings(sqlite3* db,
                                                          const WakeWordSettings& settings);

}  // namespace mirevast::voice
