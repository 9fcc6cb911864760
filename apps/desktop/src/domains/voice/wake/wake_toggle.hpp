#pragma once
// The tray's two voice entries: one ends the voice exchange under way, the other switches the
// stored wake word and brings the listener into line with it.

#include "runtime/app_state.hpp"

namespace mirevast::voice {

// Discards a running listening turn and stops speech output; the chat stays as it is.
void end_conversation(runtime::AppState& state);

// Reads the section, inverts enabled and saves it; only a save that worked starts or stops the
// listener. A section that cannot be read is never replaced by the defaults.
void run_wake_word_toggle(runtime::AppState& state);

}  // namespace mirevast::voice
