#pragma once
// The local voice: the speech-synthesis helper started for a voice whose model and
// configuration lie in the data folder's "models/voices". One helper per voice runs for the
// rest of the run once started; starting one blocks its caller until the helper is ready, so
// callers run this on the blocking pool.

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "domains/voice/voice_error.hpp"
#include "platform/speech_engine.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

inline constexpr std::string_view kDefaultLocalVoice = "de_DE-kastrel-medium";

// A voice id becomes part of a file name: only letters, digits, '_', '.' and '-', and no "..".
bool is_voice_id(std::string_view voice_id);

// The cached engine of that voice, or a new one started and cached.
std::expected<std::shared_ptr<platform::SpeechEngine>, VoiceError> local_voice_engine(
    runtime::AppState& state, std::string_view voice_id);

// The default voice's engine, which also becomes the runtime's current engine (the one that
// stopping speech cancels).
std::expected<std::shared_ptr<platform::SpeechEngine>, VoiceError> use_default_local_voice(
    runtime::AppState& state);

}  // namespace mirevast::voice
