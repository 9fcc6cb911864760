#pragma once
// What a heard wake word does, decided by the dialog state at the moment it arrives: while idle
// it is acknowledged and a hands-free turn listens; while the assistant speaks it interrupts
// (unless barge-in is manual) and listens; in every other state it is ignored. A state left
// behind by a turn that is no longer running counts as idle.

#include <string>
#include <string_view>

#include "domains/voice/voice_state.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

// Blocks until the turn it starts is over; the keyword appears only in log lines.
void handle_wake_detection(runtime::AppState& state, const std::string& keyword);

// The state's name in the log: "Armed", "WakeDetected", "FollowUpListening", …
std::string voice_state_log_name(VoiceDialogState state);

}  // namespace mirevast::voice
