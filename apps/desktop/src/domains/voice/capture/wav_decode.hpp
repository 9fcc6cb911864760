#pragma once
// The one WAV reader: finished speech held in memory (the system voice, the voice service) into
// one channel of float samples. Strict and small: 16-bit PCM only, channels averaged to one;
// anything else is a synthesis error whose German detail reaches the user as the speech error.
// No input makes it read outside the buffer.

#include <expected>
#include <string>
#include <string_view>

#include "domains/voice/voice_error.hpp"
#include "platform/speech_engine.hpp"

namespace mirevast::voice {

std::expected<platform::SpeechAudio, VoiceError> decode_wav(std::string_view bytes);

}  // namespace mirevast::voice
