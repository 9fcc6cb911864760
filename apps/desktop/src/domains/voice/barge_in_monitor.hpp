#pragma once
// The natural barge-in: while the assistant speaks an answer, a microphone capture with a
// raised speech threshold listens for the user starting to talk and then hands over to the
// barge-in turn. Only with the wake word on and the barge-in mode "natural"; each answer
// starts its own monitor, which ends by itself once the state is no longer speaking.

#include <chrono>

#include "runtime/app_state.hpp"

namespace mirevast::voice {

// The assistant's own voice needs a moment to start before the microphone is worth opening.
inline constexpr std::chrono::milliseconds kMonitorStartDelay{700};
inline constexpr std::chrono::milliseconds kMonitorEventWait{200};
inline constexpr float kMonitorSensitivityRaise = 0.3F;
inline constexpr float kMonitorFallbackSensitivity = 0.6F;

// min(vadSensitivity + 0.3, 1).
float monitor_sensitivity(float vad_sensitivity);

// The monitor's body; blocks its thread, through the whole barge-in turn when there is one.
void run_barge_in_monitor(runtime::AppState& state);

// run_barge_in_monitor on a thread of its own that nobody waits for.
void spawn_barge_in_monitor(runtime::AppState& state);

// Lets speech output start a monitor each time it begins to speak.
void install_barge_in_monitor(runtime::AppState& state);

}  // namespace mirevast::voice
