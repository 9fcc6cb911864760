#include "domains/voice/wake/wake_tone.hpp"

#include <cmath>

namespace mirevast::voice {

std::vector<float> generate_tone(std::uint32_t duration_ms, float frequency_hz) {
  constexpr float kTwoPi = 6.2831855F;
  constexpr float kPi = 3.1415927F;
  constexpr auto kRate = static_cast<float>(kToneRate);
  // All in 32-bit floats: the count and every sample come out the same on every machine.
  const auto count = static_cast<std::size_t>(static_cast<float>(duration_ms) * kRate / 1000.0F);
  std::vector<float> samples(count);
  const auto n = static_cast<float>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto at = static_cast<float>(i);
    samples[i] = std::sin(at / kRate * (kTwoPi * frequency_hz)) * 0.25F * std::sin(at * kPi / n);
  }
  return samples;
}

}  // namespace mirevast::voice
