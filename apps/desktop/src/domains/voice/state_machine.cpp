/*
 * Keeps the voice dialog's state in a mutex-guarded cell and lets it change only along the moves
 * of a static table. A request goes through request_voice_state, which has transition_voice_state
 * check and write under the lock and then emits the result as JSON. Names and table rows are both
 * looked up by the numeric value of the state, so they have to follow the order of the
 * enumeration.
 */
#include "domains/voice/state_machine.hpp"

#include <array>
#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "domains/voice/voice_service.hpp"

namespace mirevast::voice {

namespace {

using S = VoiceDialogState;
using Targets = std::bitset<kVoiceDialogStateCount>;

// Indexed by the state's value. A state inserted in the enumeration needs its name at the same
// position, or every later state is reported under a wrong name; a missing entry at the end would
// compile and yield an empty name.
constexpr std::array<std::string_view, kVoiceDialogStateCount> kNames = {
    "disabled",
    "initializing",
    "armed",
    "wake_detected",
    "acknowledging",
    "listening",
    "speech_detected",
    "transcribing",
    "processing",
    "speaking",
    "barge_in_detected",
    "interrupting",
    "follow_up_listening",
    "conversation_idle",
    "error",
    "shutting_down",
};

constexpr std::size_t index_of(S state) {
  return static_cast<std::size_t>(state);
}

// Packs the allowed next states into one bit per state, so a check is a single bit test. An empty
// list gives a set that permits nothing.
Targets targets(std::initializer_list<S> states) {
  Targets set;
  for (S state : states) {
    set.set(index_of(state));
  }
  return set;
}

// Row by row in the order of the states. speech_detected and transcribing may fall back to
// armed: a turn that heard too little, heard only blanks or was cancelled after speech ends
// there, and a state left behind in either would make every later turn's requests fail.
const std::array<Targets, kVoiceDialogStateCount>& table() {
  // Built once, on the first call; the language makes this initialization safe when several
  // threads arrive together. Moves to disabled and shutting_down are absent from the rows because
  // transition_allowed grants them beforehand.
  static const std::array<Targets, kVoiceDialogStateCount> rows = {
      targets({S::initializing}),     // disabled
      targets({S::armed, S::error}),  // initializing
      targets({S::wake_detected, S::listening, S::speaking, S::follow_up_listening}),  // armed
      targets({S::armed, S::acknowledging, S::listening}),            // wake_detected
      targets({S::listening}),                                        // acknowledging
      targets({S::armed, S::speech_detected, S::conversation_idle}),  // listening
      targets({S::listening, S::transcribing, S::armed}),             // speech_detected
      targets({S::processing, S::error, S::armed}),                   // transcribing
      targets({S::armed, S::speaking, S::error}),                     // processing
      targets({S::armed, S::barge_in_detected, S::follow_up_listening,
               S::conversation_idle}),                      // speaking
      targets({S::interrupting}),                           // barge_in_detected
      targets({S::armed, S::listening}),                    // interrupting
      targets({S::speech_detected, S::conversation_idle}),  // follow_up_listening
      targets({S::armed}),                                  // conversation_idle
      targets({S::armed}),                                  // error
      targets({}),                                          // shutting_down
  };
  return rows;
}

}  // namespace

std::string_view voice_state_name(VoiceDialogState state) {
  return kNames.at(index_of(state));
}

bool transition_allowed(VoiceDialogState from, VoiceDialogState to) {
  // Handled before the table so that no row has to repeat these two targets. It also accepts
  // disabled to disabled, while shutting_down to shutting_down goes on to its empty row and is
  // refused.
  if (from != S::shutting_down && (to == S::disabled || to == S::shutting_down)) {
    return true;
  }
  // For example, armed to listening reads row 2 and finds bit 5 set. Listening to listening is
  // refused, since row 5 lacks its own bit: repeating a state is not a move.
  return table().at(index_of(from)).test(index_of(to));
}

Json transition_json(const VoiceStateTransition& transition) {
  if (transition.applied) {
    return Json{{"type", "state_changed"},
                {"from", voice_state_name(transition.from)},
                {"to", voice_state_name(transition.requested)}};
  }
  return Json{{"type", "transition_rejected"},
              {"from", voice_state_name(transition.from)},
              {"attempted", voice_state_name(transition.requested)}};
}

VoiceStateTransition transition_voice_state(VoiceStateCell& cell, VoiceDialogState requested) {
  // Held over the read, the check and the write together. Otherwise two threads could both be
  // judged against the same old state, and the second write could make a move the table forbids.
  const std::lock_guard lock(cell.mutex);
  const VoiceDialogState from = cell.value;
  const bool applied = transition_allowed(from, requested);
  if (applied) {
    cell.value = requested;
  }
  // The old state is returned even on success, because the cell already holds the new one and the
  // announcement needs both.
  return {applied, from, requested};
}

VoiceStateTransition request_voice_state(runtime::AppState& state, VoiceDialogState requested) {
  const VoiceStateTransition transition =
      transition_voice_state(dialog_state_cell(state), requested);
  // Without an event emitter the change still stands and the caller still gets the result; only
  // the announcement is left out.
  if (state.events) {
    state.events->emit("voice-dialog-state-changed", transition_json(transition));
  }
  return transition;
}

VoiceDialogState current_voice_state(VoiceStateCell& cell) {
  const std::lock_guard lock(cell.mutex);
  return cell.value;
}

// States outside the switch, such as processing or speaking, yield no step, so nothing is
// requested or announced for them. Besides the listening states, conversation_idle and error are
// brought to armed too.
void rest_after_listening(runtime::AppState& state) {
  const auto next = [](S from) -> std::optional<S> {
    switch (from) {
      // The row of follow_up_listening has no armed, so a direct request would be refused;
      // conversation_idle is the way there.
      case S::follow_up_listening:
        return S::conversation_idle;
      case S::listening:
      case S::speech_detected:
      case S::conversation_idle:
      case S::error:
        return S::armed;
      default:
        return std::nullopt;
    }
  };
  // Each step is computed from the state just applied, not read again. From follow_up_listening
  // the loop requests conversation_idle, then armed, and ends because armed has no next step: two
  // announcements. From listening it is one.
  for (auto step = next(current_voice_state(dialog_state_cell(state)));
       step && request_voice_state(state, *step).applied; step = next(*step)) {
  }
}

}  // namespace mirevast::voice
