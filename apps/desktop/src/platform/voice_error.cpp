/*
 * Renders a VoiceError as one English line and offers short makers for three of its kinds, which
 * leave `reason` empty.
 */
#include "platform/voice_error.hpp"

namespace mirevast::platform {

std::string describe(const VoiceError& error) {
  using Kind = VoiceError::Kind;
  // There is no default branch, so a compiler can warn when a new kind lacks its text; the return
  // after the switch serves only a value outside the enum.
  switch (error.kind) {
    case Kind::model_not_found:
      return "speech model not found at " + error.detail;
    case Kind::model_load:
      return "failed to load speech model: " + error.detail;
    case Kind::transcription:
      return "transcription failed: " + error.detail;
    // A detail is dropped here, though wake_problem can attach one to this kind.
    case Kind::no_microphone:
      return "no microphone found";
    case Kind::microphone_permission:
      return "microphone permission missing";
    case Kind::audio_device:
      return "audio device error: " + error.detail;
    case Kind::no_audio_service:
      return "no audio service";
    case Kind::synthesis:
      return "speech synthesis failed: " + error.detail;
    case Kind::helper:
      return "helper program: " + error.detail;
  }
  return error.detail;
}

VoiceError audio_device_failure(std::string detail) {
  return {VoiceError::Kind::audio_device, std::move(detail)};
}

VoiceError synthesis_failure(std::string detail) {
  return {VoiceError::Kind::synthesis, std::move(detail)};
}

VoiceError helper_failure(std::string detail) {
  return {VoiceError::Kind::helper, std::move(detail)};
}

}  // namespace mirevast::platform
