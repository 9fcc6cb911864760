#pragma once
// After a spoken answer to a wake-word turn, a short window in which the user may reply without
// the wake word. The reply reaches the page only as the turn's "final_transcript" in a
// "voice-event"; every outcome, errors too, shows in the events and the dialog state.

#include <chrono>

#include "runtime/app_state.hpp"

namespace mirevast::voice {

// How long the user has to start speaking: the setting, at least 1 s; 1 s for a setting that is
// not a number and at most a day, since the setting has no upper bound.
std::chrono::milliseconds follow_up_window(float timeout_secs);

// Returns once the window is over or the reply has been transcribed.
void start_follow_up_listening(runtime::AppState& state);

}  // namespace mirevast::voice
