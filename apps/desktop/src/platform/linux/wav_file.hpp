#pragma once
// A WAV file in memory: the canonical 44-byte header of 16-bit PCM, then the samples.

#include <cstdint>
#include <span>
#include <string>

namespace mirevast::platform {

std::string pcm16_wav(std::span<const std::int16_t> mono, std::uint32_t sample_rate);

}  // namespace mirevast::platform
