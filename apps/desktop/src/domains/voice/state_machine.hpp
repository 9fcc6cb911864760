#pragma once
// The voice dialog state machine. Every voice component asks for a state; a fixed table decides
// whether the change is allowed, and every request, allowed or not, is announced to the page as
// "voice-dialog-state-changed". The state is advisory: nobody stops because a request was
// refused.

#include <string_view>

#include "base/json.hpp"
#include "domains/voice/voice_state.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

struct VoiceStateTransition {
  bool applied;
  VoiceDialogState from;  // the state found under the lock
  VoiceDialogState requested;

  bool operator==(const VoiceStateTransition&) const = default;
};

// The wire name: "armed", "follow_up_listening", …
std::string_view voice_state_name(VoiceDialogState state);

// Whether the table lets `from` change to `to`. Any state but shutting_down may go to disabled or
// shutting_down; shutting_down is final.
bool transition_allowed(VoiceDialogState from, VoiceDialogState to);

// {"type":"state_changed","from":…,"to":…} or {"type":"transition_rejected","from":…,"attempted":…}
Json transition_json(const VoiceStateTransition& transition);

// Checks and applies under the cell's lock; announces nothing (start-up's two steps).
VoiceStateTransition transition_voice_state(VoiceStateCell& cell, VoiceDialogState requested);

// transition_voice_state, then the announcement to every window, after the lock is released.
VoiceStateTransition request_voice_state(runtime::AppState& state, VoiceDialogState requested);

VoiceDialogState current_voice_state(VoiceStateCell& cell);

// Brings a listening state that no turn will end any more back to armed, by the table's own moves
// (a follow-up by way of conversation_idle), each announced. Stops at the first refused move:
// another component changed the state meanwhile and owns it.
void rest_after_listening(runtime::AppState& state);

}  // namespace mirevast::voice
