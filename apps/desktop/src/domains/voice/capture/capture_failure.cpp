#include "domains/voice/capture/capture_failure.hpp"

namespace mirevast::voice {

std::string capture_failure_kind(const VoiceError& error) {
  switch (error.kind) {
    case VoiceError::Kind::no_microphone:
      return "no_microphone";
    case VoiceError::Kind::no_audio_service:
      return "no_audio_service";
    default:
      return "audio_device";
  }
}

}  // namespace mirevast::voice
