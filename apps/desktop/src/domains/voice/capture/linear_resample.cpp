#include "domains/voice/capture/linear_resample.hpp"

#include <cmath>

namespace mirevast::voice {

std::vector<float> resample_to_16k(std::span<const float> mono, std::uint32_t rate) {
  if (rate == kRecognizerRate || mono.empty()) {
    return {mono.begin(), mono.end()};
  }
  const double ratio = static_cast<double>(rate) / kRecognizerRate;
  const double wanted = std::floor(static_cast<double>(mono.size()) / ratio);
  const auto count = wanted > 0.0 ? static_cast<std::size_t>(wanted) : std::size_t{0};
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double position = static_cast<double>(i) * ratio;
    const auto k = static_cast<std::size_t>(std::floor(position));
    const float a = k < mono.size() ? mono[k] : 0.0F;
    const float b = k + 1 < mono.size() ? mono[k + 1] : a;
    const auto weight = static_cast<float>(position - static_cast<double>(k));
    out[i] = (b - a) * weight + a;
  }
  return out;
}

}  // namespace mirevast::voice
