/*
 * Describes the voice, speech output and wake word settings as three independent records, each
 * with its own field table and its own pair of load and store functions. A pair always uses the
 * same table, so what is written under a key is looked up under that key again. The records share
 * no state here; storing one passes on only that record's table.
 */
#include "settings/voice_settings.hpp"

#include <array>

namespace mirevast::settings {

namespace {

// These spellings are what the enum fields use as text, so changing one affects values already
// saved. The arrays have static storage, as the forms that refer to them do, and can therefore be
// used by those forms at any time.
constexpr std::array<std::string_view, 4> kAcknowledgmentNames = {"none", "sound", "voice", "both"};
constexpr std::array<std::string_view, 3> kBargeInNames = {"manual", "wake_interrupt", "natural"};

}  // namespace

// Like the two tables below, this is a local static: built on first use, then shared by reference
// for the rest of the run.
const RecordForm<VoiceSettings>& voice_settings_form() {
  using S = VoiceSettings;
  static const RecordForm<S> form{
      "VoiceSettings",
      {
          field("enabled", "voice_enabled", &S::enabled, BoolForm{}),
          field("inputDevice", "voice_input_device", &S::input_device, DeviceForm{}),
          field("vadSensitivity", "voice_vad_sensitivity", &S::vad_sensitivity, FloatForm{}),
          field("pushToTalkKey", "voice_push_to_talk_key", &S::push_to_talk_key, TextForm{}),
      }};
  return form;
}

const RecordForm<TtsSettings>& tts_settings_form() {
  using S = TtsSettings;
  // The JSON name "enabled" also occurs in the voice and wake word records, which is fine as each
  // is a separate JSON object. The storage keys carry the prefixes voice_, tts_ and wake_ to stay
  // distinct.
  static const RecordForm<S> form{
      "TtsSettings",
      {
          field("enabled", "tts_enabled", &S::enabled, BoolForm{}),
          field("autoSpeak", "tts_auto_speak", &S::auto_speak, BoolForm{}),
          field("volume", "tts_volume", &S::volume, FloatForm{}),
          field("speed", "tts_speed", &S::speed, FloatForm{}),
          field("outputDevice", "tts_output_device", &S::output_device, DeviceForm{}),
          field("greetOnStartup", "tts_greet_on_startup", &S::greet_on_startup, BoolForm{}),
      }};
  return form;
}

const RecordForm<WakeWordSettings>& wake_word_settings_form() {
  using S = WakeWordSettings;
  // Each enum field pairs its list of names with one enumerator of its type: none for the
  // acknowledgment and wake_interrupt for the barge-in mode.
  static const RecordForm<S> form{
      "WakeWordSettings",
      {
          field("enabled", "wake_enabled", &S::enabled, BoolForm{}),
          field("inputDevice", "wake_input_device", &S::input_device, DeviceForm{}),
          field("acknowledgment", "wake_acknowledgment", &S::acknowledgment,
                EnumForm<WakeAcknowledgment>{kAcknowledgmentNames, WakeAcknowledgment::none}),
          field("followUpTimeoutSecs", "wake_follow_up_timeout_secs", &S::follow_up_timeout_secs,
                FloatForm{}),
          field("bargeInMode", "wake_barge_in_mode", &S::barge_in_mode,
                EnumForm<BargeInMode>{kBargeInNames, BargeInMode::wake_interrupt}),
      }};
  return form;
}

std::expected<VoiceSettings, db::DbError> load_voice_settings(sqlite3* db) {
  return load_record(db, voice_settings_form(), VoiceSettings{});
}

std::expected<void, db::DbError> store_voice_settings(sqlite3* db, const VoiceSettings& settings) {
  return store_record(db, voice_settings_form(), settings);
}

std::expected<TtsSettings, db::DbError> load_tts_settings(sqlite3* db) {
  return load_record(db, tts_settings_form(), TtsSettings{});
}

std::expected<void, db::DbError> store_tts_settings(sqlite3* db, const TtsSettings& settings) {
  return store_record(db, tts_settings_form(), settings);
}

std::expected<WakeWordSettings, db::DbError> load_wake_word_settings(sqlite3* db) {
  // As with the other two records, the defaults handed over are the struct's own member
  // initialisers.
  return load_record(db, wake_word_settings_form(), WakeWordSettings{});
}

std::expected<void, db::DbError> store_wake_word_settings(sqlite3* db,
                                                          const WakeWordSettings& settings) {
  return store_record(db, wake_word_settings_form(), settings);
}

}  // namespace mirevast::settings
