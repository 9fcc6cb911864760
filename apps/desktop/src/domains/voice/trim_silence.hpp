#pragma once
// A synthesized sentence before it is queued: the silence the engine put before and after it is
// cut (samples at most 0.005 in magnitude), and every sentence but the last gets a pause of
// 5 ms, so sentences follow each other as in one breath.

#include <cstdint>
#include <span>
#include <vector>

namespace mirevast::voice {

// Empty when nothing is louder than 0.005; an empty result gets no pause.
std::vector<float> trim_silence_and_pad(std::span<const float> samples, std::uint32_t sample_rate,
                                        bool last_sentence);

}  // namespace mirevast::voice
