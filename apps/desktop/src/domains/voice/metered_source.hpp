#pragma once
// A sound that reports how loud it is while it plays: it passes its inner sound's samples on
// unchanged and, after every window of them, hands the window's RMS (capped at 1) to a
// callback. The levels come from the samples as synthesized, before the player's volume, and
// from the audio layer's thread, as the samples are pulled.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sound_source.hpp"

namespace mirevast::voice {

using LevelCallback = std::function<void(float level)>;

class MeteredSource : public platform::SoundSource {
 public:
  // A window of 0 samples counts as 1.
  MeteredSource(std::unique_ptr<platform::SoundSource> inner, std::size_t window,
                LevelCallback on_level);

  std::uint16_t channels() const override { return inner_->channels(); }
  std::uint32_t sample_rate() const override { return inner_->sample_rate(); }
  // At the end a partial window gives its level; no closing zero is sent.
  std::optional<float> next() override;

 private:
  void report();

  std::unique_ptr<platform::SoundSource> inner_;
  std::size_t window_length_;
  std::vector<float> window_;  // allocated once, emptied after each level
  LevelCallback on_level_;
};

}  // namespace mirevast::voice
