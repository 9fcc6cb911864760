/*
 * Describes three groups of voice settings as record forms and loads and stores them through the
 * database layer. A form ties each struct member to two names, one in camel case and one in snake
 * case with the group's prefix, and to the form of its value. Loading and storing use the same
 * form, so the names cannot drift apart between them. A member left out of its form is neither
 * read nor written.
 */
#include "domains/voice/voice_settings.hpp"

#include <array>

namespace mirevast::voice {

namespace {

// The arrays have static storage, so they last as long as the forms built from them. Their sizes
// are fixed: a name too many fails to compile, but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, 4> kAcknowledgmentNames = {"none", "sound", "voice", "both"};
constexpr std::array<std::string_view, 3> kBargeInNames = {"manual", "wake_interrupt", "natural"};

}  // namespace

// The form is built on the first call and kept for the run; C++ makes that initialization
// thread-safe, and the returned reference stays valid.
const base::RecordForm<VoiceSettings>& voice_settings_form() {
  using S = VoiceSettings;
  static const base::RecordForm<S> form{
      "VoiceSettings",
      {
          base::field("enabled", "voice_enabled", &S::enabled, base::BoolForm{}),
          base::field("inputDevice", "voice_input_device", &S::input_device, base::DeviceForm{}),
          base::field("vadSensitivity", "voice_vad_sensitivity", &S::vad_sensitivity,
                      base::FloatForm{}),
          base::field("pushToTalkKey", "voice_push_to_talk_key", &S::push_to_talk_key,
                      base::TextForm{}),
      }};
  return form;
}

const base::RecordForm<TtsSettings>& tts_settings_form() {
  using S = TtsSettings;
  static const base::RecordForm<S> form{
      "TtsSettings",
      {
          base::field("enabled", "tts_enabled", &S::enabled, base::BoolForm{}),
          base::field("autoSpeak", "tts_auto_speak", &S::auto_speak, base::BoolForm{}),
          base::field("volume", "tts_volume", &S::volume, base::FloatForm{}),
          base::field("speed", "tts_speed", &S::speed, base::FloatForm{}),
          base::field("outputDevice", "tts_output_device", &S::output_device, base::DeviceForm{}),
          base::field("greetOnStartup", "tts_greet_on_startup", &S::greet_on_startup,
                      base::BoolForm{}),
      }};
  return form;
}

// Each of the two enum fields takes its list of names and one enumerator: none for the
// acknowledgment, wake_interrupt for the barge-in mode.
const base::RecordForm<WakeWordSettings>& wake_word_settings_form() {
  using S = WakeWordSettings;
  static const base::RecordForm<S> form{
      "WakeWordSettings",
      {
          base::field("enabled", "wake_enabled", &S::enabled, base::BoolForm{}),
          base::field("inputDevice", "wake_input_device", &S::input_device, base::DeviceForm{}),
          base::field(
              "acknowledgment", "wake_acknowledgment", &S::acknowledgment,
              base::EnumForm<WakeAcknowledgment>{kAcknowledgmentNames, WakeAcknowledgment::none}),
          base::field("followUpTimeoutSecs", "wake_follow_up_timeout_secs",
                      &S::follow_up_timeout_secs, base::FloatForm{}),
          base::field("bargeInMode", "wake_barge_in_mode", &S::barge_in_mode,
                      base::EnumForm<BargeInMode>{kBargeInNames, BargeInMode::wake_interrupt}),
      }};
  return form;
}

// The record handed in is default-built, so default values belong in the struct's own initializers
// and not here.
std::expected<VoiceSettings, db::DbError> load_voice_settings(sqlite3* db) {
  return db::load_record(db, voice_settings_form(), VoiceSettings{});
}

std::expected<void, db::DbError> store_voice_settings(sqlite3* db, const VoiceSettings& settings) {
  return db::store_record(db, voice_settings_form(), settings);
}

std::expected<TtsSettings, db::DbError> load_tts_settings(sqlite3* db) {
  return db::load_record(db, tts_settings_form(), TtsSettings{});
}

std::expected<void, db::DbError> store_tts_settings(sqlite3* db, const TtsSettings& settings) {
  return db::store_record(db, tts_settings_form(), settings);
}

std::expected<WakeWordSettings, db::DbError> load_wake_word_settings(sqlite3* db) {
  return db::load_record(db, wake_word_settings_form(), WakeWordSettings{});
}

// The whole record is passed, so a caller changing one setting has to start from the loaded
// values, or the others are handed over as they stand in its struct.
std::expected<void, db::DbError> store_wake_word_settings(sqlite3* db,
                                                          const WakeWordSettings& settings) {
  return db::store_record(db, wake_word_settings_form(), settings);
}

}  // namespace mirevast::voice
