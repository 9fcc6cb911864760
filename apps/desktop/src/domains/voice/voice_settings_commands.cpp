/*
 * Offers six commands, a read and a save for each of three settings sections, by handing the
 * section's form and its load or store function to the shared section helpers. A failed save
 * leaves through MIREVAST_TRY before the lines after it run; a successful one answers null. Saving
 * the wake-word section goes on to start or stop the listener, so that handler also needs the
 * application state.
 */
#include "domains/voice/voice_settings_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/section_commands.hpp"
#include "domains/voice/voice_settings.hpp"
#include "domains/voice/wake/wake_listener.hpp"

namespace mirevast::voice {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;

commands::Outcome get_voice_settings(commands::Call& call) {
  return commands::get_section(call, voice_settings_form(), load_voice_settings);
}

commands::Outcome save_voice_settings(commands::Call& call) {
  MIREVAST_TRY(commands::save_section(call, voice_settings_form(), store_voice_settings));
  return Json(nullptr);
}

commands::Outcome get_tts_settings(commands::Call& call) {
  return commands::get_section(call, tts_settings_form(), load_tts_settings);
}

commands::Outcome save_tts_settings(commands::Call& call) {
  MIREVAST_TRY(commands::save_section(call, tts_settings_form(), store_tts_settings));
  return Json(nullptr);
}

commands::Outcome get_wake_word_settings(commands::Call& call) {
  return commands::get_section(call, wake_word_settings_form(), load_wake_word_settings);
}

// The listener follows the saved switch; whether a start worked, the start task logs.
commands::Outcome save_wake_word_settings(commands::Call& call) {
  MIREVAST_TRY(const WakeWordSettings saved,
               commands::save_section(call, wake_word_settings_form(), store_wake_word_settings));
  // Comes after the save, so a failure here leaves the new values stored and the listener as it
  // was.
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Follows the saved value, not a change of it: saving again with the switch on spawns a start
  // that ends as soon as it finds the listener slot taken. The stop also reaches a start still
  // under way, which compares the count of stops with its claim.
  if (saved.enabled) {
    spawn_wake_word_task(*state);
  } else {
    stop_wake_listener(*state);
  }
  return Json(nullptr);
}

}  // namespace

void register_voice_settings_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"get_voice_settings", Kind::async, kOwner, false, get_voice_settings});
  registry.add({"save_voice_settings", Kind::async, kOwner, false, save_voice_settings});
  registry.add({"get_tts_settings", Kind::async, kOwner, false, get_tts_settings});
  registry.add({"save_tts_settings", Kind::async, kOwner, false, save_tts_settings});
  registry.add({"get_wake_word_settings", Kind::async, kOwner, false, get_wake_word_settings});
  registry.add({"save_wake_word_settings", Kind::async, kOwner, false, save_wake_word_settings});
}

}  // namespace mirevast::voice
