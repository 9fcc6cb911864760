/*
 * Plays queued sounds through one output stream, resampling by linear interpolation between two
 * neighbouring source frames. fill() calls advance() for each output frame, which reads source
 * frames as needed and moves on to the next queued sound. One mutex guards the queue, the current
 * sound, the volume and the paused flag, and the private helpers rely on fill() holding it.
 */
#include "platform/audio_player.hpp"

#include <algorithm>
#include <chrono>

namespace mirevast::platform {

namespace {

// How often a wait looks at its stop flag, which nobody signals.
constexpr std::chrono::milliseconds kStopCheck{20};

}  // namespace

// Neither value may stay zero: the rate is a divisor in start_next(), and fill() moves forward by
// the channel count.
AudioPlayer::AudioPlayer(StreamFormat output)
    : output_{output.sample_rate == 0 ? 48'000 : output.sample_rate,
              output.channels == 0 ? std::uint16_t{1} : output.channels} {}

void AudioPlayer::append(std::unique_ptr<SoundSource> source) {
  const std::lock_guard lock(mutex_);
  queue_.push_back(std::move(source));
}

void AudioPlayer::set_volume(float factor) {
  const std::lock_guard lock(mutex_);
  volume_ = factor;
}

float AudioPlayer::volume() const {
  const std::lock_guard lock(mutex_);
  return volume_;
}

void AudioPlayer::play() {
  const std::lock_guard lock(mutex_);
  paused_ = false;
}

bool AudioPlayer::paused() const {
  const std::lock_guard lock(mutex_);
  return paused_;
}

void AudioPlayer::clear() {
  // Declared outside the locked block so that the sounds are destroyed after the mutex is released
  // and don't hold up fill().
  std::deque<std::unique_ptr<SoundSource>> dropped;
  std::optional<Current> playing;
  {
    // fill() holds the lock while it pulls: once it is ours, no sample of these is pulled again.
    const std::lock_guard lock(mutex_);
    dropped.swap(queue_);
    playing.swap(current_);
    paused_ = true;
  }
  drained_.notify_all();
}

void AudioPlayer::wait_until_empty(const std::atomic<bool>* stop) {
  std::unique_lock lock(mutex_);
  while (current_ || !queue_.empty()) {
    if (stop != nullptr && stop->load()) {
      return;
    }
    // The wait releases the mutex, so fill() can go on draining. A paused player doesn't drain, so
    // then only clear(), play() or the stop flag lets this loop end.
    drained_.wait_for(lock, kStopCheck);
  }
}

bool AudioPlayer::empty() const {
  const std::lock_guard lock(mutex_);
  return !current_ && queue_.empty();
}

bool AudioPlayer::start_next() {
  if (queue_.empty()) {
    return false;
  }
  Current next;
  next.source = std::move(queue_.front());
  queue_.pop_front();
  const std::uint32_t rate = next.source->sample_rate();
  // A 24000 Hz source on a 48000 Hz output gives 0.5, two output frames per source frame. A source
  // rate of 0 counts as the output's own.
  next.step = static_cast<double>(rate == 0 ? output_.sample_rate : rate) / output_.sample_rate;
  next.before.assign(output_.channels, 0.0F);
  next.after.assign(output_.channels, 0.0F);
  current_ = std::move(next);
  return true;
}

bool AudioPlayer::read_frame(std::vector<float>& into) {
  SoundSource& source = *current_->source;
  const std::uint16_t channels = std::max<std::uint16_t>(source.channels(), 1);
  frame_.clear();
  for (std::uint16_t c = 0; c < channels; ++c) {
    const auto sample = source.next();
    if (!sample) {
      return false;  // a partial last frame is not played
    }
    frame_.push_back(*sample);
  }
  if (channels == output_.channels) {
    std::copy(frame_.begin(), frame_.end(), into.begin());
    return true;
  }
  // Differing channel counts go through a mono average: stereo 0.2 and 0.6 become 0.4 in every
  // output channel.
  float sum = 0.0F;
  for (float sample : frame_) {
    sum += sample;
  }
  std::fill(into.begin(), into.end(), sum / static_cast<float>(channels));
  return true;
}

bool AudioPlayer::advance() {
  while (current_ || start_next()) {
    // A step above 1 can need several reads: at step 2 the position goes from 0 to 2.0, and two
    // frames are read before it is back at 0.
    if (current_->position < 1.0) {
      return true;
    }
    current_->before.swap(current_->after);
    if (read_frame(current_->after)) {
      current_->position -= 1.0;
      continue;
    }
    current_.reset();
    // Waiters need the queue empty too, so they are woken only after the last sound.
    if (queue_.empty()) {
      drained_.notify_all();
    }
  }
  return false;
}

void AudioPlayer::fill(std::span<float> interleaved) {
  std::unique_lock lock(mutex_);
  const std::size_t channels = output_.channels;
  std::size_t at = 0;
  for (; at + channels <= interleaved.size(); at += channels) {
    if (paused_ || !advance()) {
      break;
    }
    const auto weight = static_cast<float>(current_->position);
    for (std::size_t c = 0; c < channels; ++c) {
      const float a = current_->before[c];
      const float b = current_->after[c];
      interleaved[at + c] = (a + (b - a) * weight) * volume_;
    }
    current_->position += current_->step;
  }
  // Covers a pause, an empty queue and a tail shorter than one frame.
  std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(at), interleaved.end(), 0.0F);
}

}  // namespace mirevast::platform
