#pragma once
// The short tone that tells the user the wake word was heard: a sine under a half-sine
// envelope, so it starts and ends in silence and never clicks.

#include <cstdint>
#include <vector>

namespace mirevast::voice {

inline constexpr std::uint32_t kToneRate = 22'050;
inline constexpr std::uint32_t kAcknowledgmentToneMs = 180;
inline constexpr float kAcknowledgmentToneHz = 880.0F;

// Mono samples at kToneRate, at most 0.25 in magnitude; the first is exactly 0.
std::vector<float> generate_tone(std::uint32_t duration_ms, float frequency_hz);

}  // namespace mirevast::voice
