#pragma once
// Local text-to-speech: a SpeechEngine turns text into one channel of samples. An engine is
// shared by everyone who speaks with its voice and may be used from several threads at once;
// synthesize blocks its thread, so callers run it on the blocking pool.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/voice_error.hpp"

namespace mirevast::platform {

// What every speech engine and the WAV reader produce and the voice output plays.
struct SpeechAudio {
  std::vector<float> samples;     // one channel
  std::uint32_t sample_rate = 0;  // Hz; 0 when the engine did not say

  bool operator==(const SpeechAudio&) const = default;
};

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  // A larger length scale speaks slower; 1.0 is the voice's own pace.
  virtual std::expected<SpeechAudio, VoiceError> synthesize(std::string_view text,
                                                            float length_scale) = 0;
  // Abandons the latest synthesis request; its caller gets a synthesis error.
  virtual void cancel() = 0;
};

// Starts an engine for the voice whose model and configuration lie at the two paths.
using SpeechEngineLauncher = std::function<std::expected<std::shared_ptr<SpeechEngine>, VoiceError>(
    const std::filesystem::path& model, const std::filesystem::path& config)>;

}  // namespace mirevast::platform
