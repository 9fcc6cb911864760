#pragma once
// The capture's 16 kHz mono samples, shared between the audio callback that fills it and the
// listener that takes them; the lock is held only to copy.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace mirevast::voice {

class SampleBuffer {
 public:
  void append(std::span<const float> chunk);
  // Drops what was there, then appends (the start of speech).
  void restart_with(std::span<const float> chunk);
  // Moves everything out; later samples collect anew.
  std::vector<float> take();
  std::vector<float> copy() const;
  // Every sample the capture has produced, kept or not: how much audio a turn has heard.
  std::uint64_t produced() const { return produced_.load(); }
  void count_produced(std::size_t samples) { produced_ += samples; }

 private:
  mutable std::mutex mutex_;
  std::vector<float> samples_;
  std::atomic<std::uint64_t> produced_ = 0;
};

}  // namespace mirevast::voice
