#include "domains/voice/capture_failure.hpp"

namespace mirevast::voice {

std::string capture_failure_kind(const VoiceError& error) {
  return error.kind == VoiceError::Kind::no_microphone ? "no_microphone" : "audio_device";
}

}  // namespace mirevast::voice
