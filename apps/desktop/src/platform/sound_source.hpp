#pragma once
// A sound the voice output plays: samples pulled one at a time by the player on the audio
// layer's thread, so a source that wraps another (a level meter) sees each sample as it is
// played. Frames of `channels()` samples are interleaved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace mirevast::platform {

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual std::uint16_t channels() const = 0;
  virtual std::uint32_t sample_rate() const = 0;  // Hz
  // The next sample, or none once the sound has ended.
  virtual std::optional<float> next() = 0;
};

// Samples held in memory, played from the first to the last.
class SamplesSource : public SoundSource {
 public:
  SamplesSource(std::vector<float> interleaved, std::uint16_t channels, std::uint32_t rate)
      : samples_(std::move(interleaved)), channels_(channels), rate_(rate) {}

  std::uint16_t channels() const override { return channels_; }
  std::uint32_t sample_rate() const override { return rate_; }
  std::optional<float> next() override {
    if (position_ >= samples_.size()) {
      return std::nullopt;
    }
    return samples_[position_++];
  }

 private:
  std::vector<float> samples_;
  std::uint16_t channels_;
  std::uint32_t rate_;
  std::size_t position_ = 0;
};

}  // namespace mirevast::platform
