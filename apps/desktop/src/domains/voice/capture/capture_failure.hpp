#pragma once
// The page's error kind for a capture that could not start: "no_microphone" when there is no
// such device, "no_audio_service" when no sound server answers, "audio_device" for everything
// else.

#include <string>

#include "domains/voice/voice_error.hpp"

namespace mirevast::voice {

std::string capture_failure_kind(const VoiceError& error);

}  // namespace mirevast::voice
