#pragma once
// One mono sample per frame of interleaved samples: the frame's sum divided by the channel
// count. A short last frame is still divided by the full count, so a chunk cut mid-frame gives
// a quieter last sample rather than a louder one.

#include <cstdint>
#include <span>
#include <vector>

namespace mirevast::voice {

// A channel count of 0 counts as 1.
std::vector<float> downmix_to_mono(std::span<const float> interleaved, std::uint16_t channels);

}  // namespace mirevast::voice
