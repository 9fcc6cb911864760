/*
 * Passes samples through one by one while gathering them in a window, which report turns into a
 * level and empties when it is full or the sound ends.
 */
#include "domains/voice/metered_source.hpp"

#include <algorithm>

#include "domains/voice/capture/chunk_level.hpp"

namespace mirevast::voice {

MeteredSource::MeteredSource(std::unique_ptr<platform::SoundSource> inner, std::size_t window,
                             LevelCallback on_level)
    : inner_(std::move(inner)),
      window_length_(std::max<std::size_t>(window, 1)),
      on_level_(std::move(on_level)) {
  // Reserved up front, and clear keeps the capacity, so next doesn't allocate while audio plays.
  window_.reserve(window_length_);
}

std::optional<float> MeteredSource::next() {
  const auto sample = inner_->next();
  if (!sample) {
    // With a window of 4, a sound of 10 samples reports after 4, after 8 and, for the last 2,
    // here. Further calls past the end find the window empty and report nothing.
    if (!window_.empty()) {
      report();
    }
    return std::nullopt;
  }
  window_.push_back(*sample);
  if (window_.size() >= window_length_) {
    report();
  }
  return sample;
}

void MeteredSource::report() {
  on_level_(std::min(chunk_rms(window_), 1.0F));
  window_.clear();
}

}  // namespace mirevast::voice
