#include "domains/voice/capture/mono_downmix.hpp"

#include <algorithm>

namespace mirevast::voice {

std::vector<float> downmix_to_mono(std::span<const float> interleaved, std::uint16_t channels) {
  const std::size_t width = std::max<std::size_t>(channels, 1);
  std::vector<float> mono;
  mono.reserve((interleaved.size() + width - 1) / width);
  for (std::size_t start = 0; start < interleaved.size(); start += width) {
    const std::size_t end = std::min(start + width, interleaved.size());
    float sum = 0.0F;
    for (std::size_t i = start; i < end; ++i) {
      sum += interleaved[i];
    }
    mono.push_back(sum / static_cast<float>(width));
  }
  return mono;
}

}  // namespace mirevast::voice
