/*
 * Cuts quiet samples off both ends of a sentence and leaves quiet stretches inside it untouched.
 */
#include "domains/voice/trim_silence.hpp"

#include <algorithm>
#include <cmath>

namespace mirevast::voice {

std::vector<float> trim_silence_and_pad(std::span<const float> samples, std::uint32_t sample_rate,
                                        bool last_sentence) {
  constexpr float kSilence = 0.005F;
  const auto loud = [](float sample) { return std::fabs(sample) > kSilence; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end()) {
    return {};
  }
  // base() turns the reverse hit into the position just after the last loud sample: for {0, 0.2,
  // 0, 0.3, 0} the range is 1 to 4, keeping three samples.
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  std::vector<float> kept(first, last);
  if (!last_sentence) {
    // Integer division: 22050 Hz gives 110 zero samples.
    kept.resize(kept.size() + sample_rate / 200, 0.0F);
  }
  return kept;
}

}  // namespace mirevast::voice
