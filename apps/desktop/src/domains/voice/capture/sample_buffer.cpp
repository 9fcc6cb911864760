#include "domains/voice/capture/sample_buffer.hpp"

#include <utility>

namespace mirevast::voice {

void SampleBuffer::append(std::span<const float> chunk) {
  const std::lock_guard lock(mutex_);
  samples_.insert(samples_.end(), chunk.begin(), chunk.end());
}

void SampleBuffer::restart_with(std::span<const float> chunk) {
  const std::lock_guard lock(mutex_);
  samples_.assign(chunk.begin(), chunk.end());
}

std::vector<float> SampleBuffer::take() {
  const std::lock_guard lock(mutex_);
  return std::exchange(samples_, {});
}

std::vector<float> SampleBuffer::copy() const {
  const std::lock_guard lock(mutex_);
  return samples_;
}

}  // namespace mirevast::voice
