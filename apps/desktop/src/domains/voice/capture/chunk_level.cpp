#include "domains/voice/capture/chunk_level.hpp"

#include <algorithm>
#include <cmath>

namespace mirevast::voice {

float chunk_rms(std::span<const float> samples) {
  if (samples.empty()) {
    return 0.0F;
  }
  float sum = 0.0F;
  for (float sample : samples) {
    sum += sample * sample;
  }
  return std::sqrt(sum / static_cast<float>(samples.size()));
}

float level_of(float rms) {
  return std::min(12.0F * rms, 1.0F);
}

float speech_threshold(float sensitivity) {
  // fmax and fmin take a NaN sensitivity as 0, the most sensitive setting.
  return std::fmin(std::fmax(sensitivity, 0.0F), 1.0F) * 0.08F + 0.005F;
}

}  // namespace mirevast::voice
