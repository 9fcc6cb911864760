/*
 * Turns a heard wake word into a dialog turn or a log line. handle_wake_detection takes a snapshot
 * of the dialog state, moves a state with no work behind it back to armed, and then answers,
 * interrupts or ignores. Both kinds of turn run inside the call under a WakeTurnMark, whose count
 * in the shared voice runtime tells a second detection that the first is still being handled.
 */
#include "domains/voice/wake/wake_detection.hpp"

#include <cctype>

#include "domains/voice/hands_free_turn.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/voice_settings.hpp"
#include "domains/voice/wake/wake_acknowledgment.hpp"
#include "domains/voice/wake/wake_listener.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

using S = VoiceDialogState;

// Marks a wake-word turn as under way for as long as it lives.
class WakeTurnMark {
 public:
  explicit WakeTurnMark(VoiceRuntime& voice) : voice_(voice) {
    const std::lock_guard lock(voice_.mutex);
    // A count rather than a flag, since detections run as separate tasks and marks may overlap.
    // The lock covers only the counting, not the turn.
    ++voice_.wake_turns;
  }
  WakeTurnMark(const WakeTurnMark&) = delete;
  WakeTurnMark& operator=(const WakeTurnMark&) = delete;
  ~WakeTurnMark() {
    const std::lock_guard lock(voice_.mutex);
    --voice_.wake_turns;
  }

 private:
  VoiceRuntime& voice_;
};

// Nobody listens, speaks or answers a wake word: whatever the state says, it was left behind.
bool nothing_under_way(VoiceRuntime& voice) {
  const std::lock_guard lock(voice.mutex);
  // The count covers the acknowledgment too, when the hands-free turn has not begun yet.
  return !voice.listening_stop && !voice.cancel_flag && voice.wake_turns == 0;
}

void answer_while_idle(runtime::AppState& state, const WakeWordSettings& settings) {
  request_voice_state(state, S::wake_detected);
  if (settings.acknowledgment != WakeAcknowledgment::none) {
    request_voice_state(state, S::acknowledging);
    play_wake_acknowledgment(state, settings.acknowledgment);
  }
  // Requested only after the acknowledgment has returned, so its sound is over before the turn
  // listens. With "none" this follows wake_detected directly.
  request_voice_state(state, S::listening);
  run_hands_free_turn(state);
}

std::string wake_word_named(std::string_view keyword) {
  return "wake word \"" + std::string(keyword) + "\"";
}

}  // namespace

std::string voice_state_log_name(VoiceDialogState state) {
  std::string name;
  bool upper = true;
  for (const char c : voice_state_name(state)) {
    if (c == '_') {
      upper = true;
      continue;
    }
    // "wake_detected" becomes "WakeDetected": each underscore is dropped and raises the letter
    // after it. The cast to unsigned char is needed because toupper is undefined for negative
    // values other than EOF.
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

void handle_wake_detection(runtime::AppState& state, const std::string& keyword) {
  VoiceDialogState snapshot = current_voice_state(dialog_state_cell(state));
  const WakeWordSettings settings =
      load_stored(state, load_wake_word_settings).value_or(WakeWordSettings{});
  // A leftover follow_up_listening with nothing running becomes armed and is answered. During an
  // acknowledgment wake_turns is 1, so a second wake word falls through to the last branch.
  // Speaking is left out because it has branches of its own.
  if (snapshot != S::armed && snapshot != S::speaking && nothing_under_way(voice_runtime(state))) {
    request_voice_state(state, S::armed);
    snapshot = S::armed;
  }
  if (snapshot == S::armed) {
    // Set before the first state request, so a detection that sees wake_detected also finds the
    // count raised.
    const WakeTurnMark under_way(voice_runtime(state));
    answer_while_idle(state, settings);
  } else if (snapshot == S::speaking && settings.barge_in_mode == BargeInMode::manual) {
    logging::debug(kWakeTarget,
                   wake_word_named(keyword) + " ignored — barge-in disabled (Modus 1)");
  } else if (snapshot == S::speaking) {
    const WakeTurnMark under_way(voice_runtime(state));
    run_barge_in_turn(state);
  } else {
    logging::debug(kWakeTarget, wake_word_named(keyword) + " ignored — dialog state " +
                                    voice_state_log_name(snapshot) + " not idle");
  }
}

}  // namespace mirevast::voice
