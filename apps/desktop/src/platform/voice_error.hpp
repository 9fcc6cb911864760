#pragma once
// The error of the voice engines (recognition, synthesis, the audio devices, the helper programs
// that run them). Its description is English around the engine's own text; where an engine's
// text is German (the audio layer, the synthesizers, the helpers) the voice system shows the
// detail to the user as it is.

#include <string>

namespace mirevast::platform {

struct VoiceError {
  enum class Kind {
    model_not_found,        // detail: the model's path
    model_load,             // detail: why the engine could not load it
    transcription,          // detail: the recognizer's own text
    no_microphone,          // no detail
    microphone_permission,  // no detail
    audio_device,           // detail: the audio layer's text
    no_audio_service,       // no sound server answers; its own words went to the log
    synthesis,              // detail: the synthesizer's own text
    helper,                 // detail: why a helper program could not be started or understood
  };
  Kind kind;
  std::string detail;
  // The engine's own words for it, English, for the log only: an engine module cannot write
  // the program's log itself.
  std::string reason = {};

  bool operator==(const VoiceError&) const = default;
};

// "speech model not found at <path>", "transcription failed: <text>", "no microphone found", ...
std::string describe(const VoiceError& error);

VoiceError audio_device_failure(std::string detail);
VoiceError synthesis_failure(std::string detail);
VoiceError helper_failure(std::string detail);

}  // namespace mirevast::platform
