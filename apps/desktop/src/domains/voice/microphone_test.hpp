#pragma once
// The settings page's microphone check: the live level of a device until the page ends the test
// with cancel_listening (or stop_listening). Nothing is transcribed or kept, and the test holds
// the microphone like a listening turn, so the two refuse each other.

#include <expected>
#include <optional>
#include <string>

#include "domains/voice/voice_error.hpp"
#include "domains/voice/voice_event.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

// Sends "listening", then a "level" per chunk; an error of the running capture is sent once and
// ends the levels, but the microphone stays held until the test is ended. Fails only when the
// microphone is taken or cannot be opened.
std::expected<void, VoiceError> run_microphone_test(runtime::AppState& state,
                                                    const std::optional<std::string>& device,
                                                    const VoiceEventSink& sink);

}  // namespace mirevast::voice
