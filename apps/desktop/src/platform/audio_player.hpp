#pragma once
// The player of the voice output: a queue of sounds played one after another into one output
// stream, with a volume factor and a paused flag. The stream's thread pulls the samples through
// fill(), which converts each sound to the stream's rate and channels; every other call may come
// from any thread. A sound is dropped once it has been played or the player is cleared.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio.hpp"
#include "platform/sound_source.hpp"

namespace mirevast::platform {

class AudioPlayer {
 public:
  // The format of the stream that pulls from it.
  explicit AudioPlayer(StreamFormat output);
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  void append(std::unique_ptr<SoundSource> source);
  // Applied to every sample as it is played; not clamped.
  void set_volume(float factor);
  float volume() const;
  // Clears the paused flag.
  void play();
  bool paused() const;
  // Drops every queued and playing sound, then pauses. Once it returns, nothing more of them is
  // pulled.
  void clear();
  // Blocks until everything queued has been played, or `stop` (when given) is set.
  void wait_until_empty(const std::atomic<bool>* stop = nullptr);
  bool empty() const;

  // The stream's side: writes every element, silence where nothing plays.
  void fill(std::span<float> interleaved);

 private:
  // The sound that plays, with where the conversion stands between two of its frames.
  struct Current {
    std::unique_ptr<SoundSource> source;
    std::vector<float> before;  // the frame behind the position, in the output's channels
    std::vector<float> after;   // the frame ahead of it
    double position = 1.0;      // 0…1 between the two; 1 reads the next frame first
    double step = 1.0;          // source frames per output frame
  };

  bool start_next();                          // with the lock held
  bool read_frame(std::vector<float>& into);  // from the current sound; false at its end
  bool advance();                             // one output frame on; false when nothing plays

  const StreamFormat output_;
  mutable std::mutex mutex_;
  std::condition_variable drained_;
  std::deque<std::unique_ptr<SoundSource>> queue_;
  std::optional<Current> current_;
  float volume_ = 1.0F;
  bool paused_ = false;
  std::vector<float> frame_;  // one source frame as read, reused
};

}  // namespace mirevast::platform
