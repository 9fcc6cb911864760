#pragma once
// Speech output: an answer read aloud sentence by sentence. Each sentence is synthesized and
// queued on the one player as soon as it is ready, so the first plays while the next is made;
// the channel hears "synthesizing", a "speaking" per sentence, levels while they play, and
// "done", "cancelled" or "error" at the end. The dialog state is speaking meanwhile and armed
// afterwards. stop_speaking ends it from anywhere.

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "domains/voice/voice_error.hpp"
#include "domains/voice/voice_runtime.hpp"
#include "runtime/app_state.hpp"
#include "runtime/channel.hpp"

namespace mirevast::voice {

// Reads the text aloud and returns when it has been played, stopped or has failed. The caller
// hears of two failures, nothing that can speak the voice and no output that plays; every
// later problem ends the speech on the channel.
std::expected<void, VoiceError> speak_text(runtime::AppState& state, std::string_view text,
                                           std::shared_ptr<runtime::Channel> channel);

// Sets the running speech's stop flag, cancels the local engine's synthesis and clears the
// player; returns once nothing queued can be heard any more.
void stop_speaking(VoiceRuntime& voice);

}  // namespace mirevast::voice
