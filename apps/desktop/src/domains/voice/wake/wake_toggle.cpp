/*
 * Flips the stored wake-word switch and makes the listener follow it, and ends a conversation by
 * ending listening and then speech. The new value must be stored before a start is spawned,
 * because the start reads the setting again and gives up while it is off.
 */
#include "domains/voice/wake/wake_toggle.hpp"

#include "domains/voice/microphone_slot.hpp"
#include "domains/voice/speech/speech_output.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/voice_settings.hpp"
#include "domains/voice/wake/wake_listener.hpp"

namespace mirevast::voice {

void end_conversation(runtime::AppState& state) {
  end_listening(voice_runtime(state), false);
  stop_speaking(voice_runtime(state));
}

void run_wake_word_toggle(runtime::AppState& state) {
  auto settings = load_stored(state, load_wake_word_settings);
  if (!settings) {
    return;
  }
  settings->enabled = !settings->enabled;
  if (!store_section(state, store_wake_word_settings, *settings)) {
    return;
  }
  if (settings->enabled) {
    spawn_wake_word_task(state);
  } else {
    stop_wake_listener(state);
  }
}

}  // namespace mirevast::voice
