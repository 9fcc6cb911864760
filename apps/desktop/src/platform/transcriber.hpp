#pragma once
// Local speech-to-text. A Transcriber is loaded once from the model file and then shared by every
// listening turn; a call blocks its thread for the whole recognition, so callers run it on the
// blocking pool.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/voice_error.hpp"

namespace mirevast::platform {

// An empty input is refused with this text (kind transcription), whatever the recognizer.
inline constexpr std::string_view kEmptyInputText = "Input sample buffer was empty.";

class Transcriber {
 public:
  virtual ~Transcriber() = default;
  // Samples: 16 kHz mono 32-bit floats. The text is trimmed of white space at both ends and may
  // be empty. Safe to call from several threads at once.
  virtual std::expected<std::string, VoiceError> transcribe(std::span<const float> samples,
                                                            std::string_view language) = 0;
};

// Loads a transcriber for the model file at the path: model_not_found when nothing is there,
// model_load when it cannot be used.
using TranscriberLoader = std::function<std::expected<std::shared_ptr<Transcriber>, VoiceError>(
    const std::filesystem::path& model)>;

}  // namespace mirevast::platform
