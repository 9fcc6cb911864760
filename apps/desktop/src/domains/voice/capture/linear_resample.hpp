#pragma once
// Mono samples at the device's rate to the recognizer's 16 kHz, by linear interpolation within
// one chunk. Every chunk starts again at position 0: nothing is carried over, so chunk borders
// may drop or repeat a fraction of a sample, which speech recognition does not notice.

#include <cstdint>
#include <span>
#include <vector>

namespace mirevast::voice {

inline constexpr std::uint32_t kRecognizerRate = 16'000;

// floor(L / r) outputs with r = rate / 16000; output i interpolates at position i × r. A chunk
// already at 16 kHz, or an empty one, passes unchanged.
std::vector<float> resample_to_16k(std::span<const float> mono, std::uint32_t rate);

}  // namespace mirevast::voice
