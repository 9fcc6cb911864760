#pragma once
// Handing the floor from the assistant to the user without a click: the barge-in step silences
// the speech that plays, and the hands-free turn listens once on the stored microphone, ends
// when the speaker falls silent (or unheard after 8 s) and reports as "voice-event" events.
// The wake-word helper is paused while the turn holds the microphone.

#include <chrono>

#include "runtime/app_state.hpp"

namespace mirevast::voice {

inline constexpr std::chrono::seconds kHandsFreeWait{8};

// barge_in_detected, the stop of speech output, interrupting, listening; never waits.
void interrupt_for_barge_in(runtime::AppState& state);

// Blocks until the turn is over; a turn that could not begin is logged, never passed on.
void run_hands_free_turn(runtime::AppState& state);

// interrupt_for_barge_in, then run_hands_free_turn.
void run_barge_in_turn(runtime::AppState& state);

}  // namespace mirevast::voice
