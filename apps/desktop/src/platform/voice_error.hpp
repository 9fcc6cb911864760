#pragma once
// The error of the voice engines (recognition, synthesis, the audio devices). Its display text is
// English; the voice commands show it after a German prefix.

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
    synthesis,              // detail: the synthesizer's own text
  };
  Kind kind;
  std::string detail;

  bool operator==(const VoiceError&) const = default;
};

// "speech model not found at <path>", "transcription failed: <text>", "no microphone found", ...
std::string describe(const VoiceError& error);

}  // namespace mirevast::platform
