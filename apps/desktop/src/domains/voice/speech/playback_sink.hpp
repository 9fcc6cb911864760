#pragma once
// The one audio output of the voice system: a player on a stream that the first playback opens
// on the configured output device and that stays open for the rest of the run. Every later
// caller gets the same player, whatever device is configured by then: a changed output device
// takes effect at the next start. A named device that is not there is an error, never a reason
// to play elsewhere.

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "domains/voice/voice_error.hpp"
#include "platform/audio.hpp"
#include "platform/audio_player.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

// The output device of exactly that name (case and blanks count), or none.
std::optional<platform::AudioDevice> find_output_device(platform::AudioHost& host,
                                                        const std::string& name);

// The shared player, or why no output plays (no such device, none that opens, the audio layer's
// own failure). The runtime's lock is not held while the device opens.
std::expected<std::shared_ptr<platform::AudioPlayer>, VoiceError> playback_sink(
    runtime::AppState& state, const std::optional<std::string>& device_name);

}  // namespace mirevast::voice
