/*
 * Input and output streams work in opposite ways. An input stream only registers its callbacks on
 * start, and feed and fail then call them on the test's thread; an output stream starts a thread
 * that pulls samples and hands them to the host. One mutex guards the running list, the open count
 * and the records of what was opened and played, and a condition variable wakes the waits when an
 * input stream starts or closes. Streams keep a plain reference to the host, so the host must
 * outlive them.
 */
#include "support/fake_audio_host.hpp"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace mirevast::testing {

namespace {

// The id is the side's letter and the position in the list: the third input becomes "i2". The
// format lookups turn it back into an index, so the two must change together.
platform::AudioDevice as_device(const FakeDevice& device, std::size_t index, char side) {
  return {std::string(1, side) + std::to_string(index), device.name};
}

// No default device is a success holding nullopt, not an error. An index past the end of the list
// throws std::out_of_range.
std::expected<std::optional<platform::AudioDevice>, platform::VoiceError> default_of(
    const std::vector<FakeDevice>& devices, std::optional<std::size_t> index, char side) {
  if (!index) {
    return std::nullopt;
  }
  return as_device(devices.at(*index), *index, side);
}

}  // namespace

// The address of callbacks_ identifies the stream in the host's running list, so the object must
// stay in place from start to destruction; open_input builds it on the heap.
class FakeStream : public platform::AudioStream {
 public:
  FakeStream(FakeAudioHost& host, platform::InputCallbacks callbacks,
             std::optional<std::string> start_failure)
      : host_(host), callbacks_(std::move(callbacks)), start_failure_(std::move(start_failure)) {}
  // Runs for streams that never started too: there is nothing to erase from the running list then,
  // but the count taken in open_input still has to go back.
  ~FakeStream() override { host_.stream_closed(&callbacks_); }

  std::expected<void, platform::VoiceError> start() override {
    if (start_failure_) {
      return std::unexpected(platform::audio_device_failure(*start_failure_));
    }
    host_.stream_started(&callbacks_);
    return {};
  }

 private:
  FakeAudioHost& host_;
  platform::InputCallbacks callbacks_;
  std::optional<std::string> start_failure_;
};

// Pulls 10 ms of samples every millisecond until it is closed.
class FakeOutputStream : public platform::AudioStream {
 public:
  FakeOutputStream(FakeAudioHost& host, platform::StreamFormat format,
                   platform::OutputCallbacks callbacks)
      : host_(host), format_(format), callbacks_(std::move(callbacks)) {}
  ~FakeOutputStream() override {
    // The flag goes down before the join, or the loop would never end. The join keeps the thread
    // from using callbacks_ and host_ after they are gone; a stream that never started has no
    // thread to join.
    running_ = false;
    if (puller_.joinable()) {
      puller_.join();
    }
  }

  std::expected<void, platform::VoiceError> start() override {
    puller_ = std::thread([this] {
      // 10 ms of interleaved samples: 16,000 Hz mono gives 160 floats, 48,000 Hz stereo 960. The
      // buffer is zeroed once and reused for each pull.
      std::vector<float> chunk(format_.sample_rate / 100 * format_.channels);
      while (running_) {
        callbacks_.fill(chunk);
        host_.output_played(chunk);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    return {};
  }

 private:
  FakeAudioHost& host_;
  platform::StreamFormat format_;
  platform::OutputCallbacks callbacks_;
  std::atomic<bool> running_ = true;
  std::thread puller_;
};

FakeAudioHost::FakeAudioHost(std::vector<FakeDevice> inputs,
                             std::optional<std::size_t> default_input, FakeFailures failures)
    : inputs_(std::move(inputs)), default_input_(default_input), failures_(std::move(failures)) {}

std::expected<std::vector<platform::AudioDevice>, platform::VoiceError>
FakeAudioHost::input_devices() {
  return listed(inputs_, 'i');
}

std::expected<std::vector<platform::AudioDevice>, platform::VoiceError>
FakeAudioHost::output_devices() {
  return listed(outputs, 'o');
}

std::expected<std::vector<platform::AudioDevice>, platform::VoiceError> FakeAudioHost::listed(
    const std::vector<FakeDevice>& devices, char side) const {
  if (failures_.listing) {
    return std::unexpected(platform::audio_device_failure(*failures_.listing));
  }
  std::vector<platform::AudioDevice> listing;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    listing.push_back(as_device(devices[i], i, side));
  }
  return listing;
}

std::expected<std::optional<platform::AudioDevice>, platform::VoiceError>
FakeAudioHost::default_input_device() {
  if (failures_.listing) {
    return std::unexpected(platform::audio_device_failure(*failures_.listing));
  }
  return default_of(inputs_, default_input_, 'i');
}

std::expected<std::optional<platform::AudioDevice>, platform::VoiceError>
FakeAudioHost::default_output_device() {
  if (failures_.listing) {
    return std::unexpected(platform::audio_device_failure(*failures_.listing));
  }
  return default_of(outputs, default_output, 'o');
}

std::expected<platform::StreamFormat, platform::VoiceError> FakeAudioHost::default_input_format(
    const platform::AudioDevice& device) {
  if (failures_.format) {
    return std::unexpected(platform::audio_device_failure(*failures_.format));
  }
  // Drops the side's letter and takes the rest as the index: "i2" reads inputs_[2]. The letter
  // itself is not checked, and an index outside the list throws.
  return inputs_.at(std::stoul(device.id.substr(1))).format;
}

std::expected<std::unique_ptr<platform::AudioStream>, platform::VoiceError>
FakeAudioHost::open_input(const platform::AudioDevice& device, platform::StreamFormat,
                          platform::InputCallbacks callbacks) {
  if (failures_.open_throws) {
    throw std::runtime_error("the audio layer fell over");
  }
  if (failures_.open) {
    return std::unexpected(platform::audio_device_failure(*failures_.open));
  }
  {
    // Counted only once the failure checks are past, so a refused open leaves nothing for
    // wait_until_closed to wait on.
    const std::lock_guard lock(mutex_);
    ++open_streams_;
    opened_ = device;
  }
  // A start failure travels with the stream: opening succeeds and start() reports the error.
  return std::make_unique<FakeStream>(*this, std::move(callbacks), failures_.start);
}

std::expected<platform::StreamFormat, platform::VoiceError> FakeAudioHost::default_output_format(
    const platform::AudioDevice& device) {
  if (failures_.format) {
    return std::unexpected(platform::audio_device_failure(*failures_.format));
  }
  return outputs.at(std::stoul(device.id.substr(1))).format;
}

std::expected<std::unique_ptr<platform::AudioStream>, platform::VoiceError>
FakeAudioHost::open_output(const platform::AudioDevice& device, platform::StreamFormat format,
                           platform::OutputCallbacks callbacks) {
  if (failures_.open) {
    return std::unexpected(platform::audio_device_failure(*failures_.open));
  }
  {
    const std::lock_guard lock(mutex_);
    // Output streams are recorded here but not in open_streams_, so wait_until_closed watches
    // input streams only.
    opened_outputs_.push_back(device);
  }
  return std::make_unique<FakeOutputStream>(*this, format, std::move(callbacks));
}

void FakeAudioHost::output_played(std::span<const float> samples) {
  const std::lock_guard lock(mutex_);
  played_.insert(played_.end(), samples.begin(), samples.end());
}

std::vector<float> FakeAudioHost::played() const {
  const std::lock_guard lock(mutex_);
  // A copy made under the lock, as a puller thread may still be appending.
  return played_;
}

std::vector<platform::AudioDevice> FakeAudioHost::opened_outputs() const {
  const std::lock_guard lock(mutex_);
  return opened_outputs_;
}

void FakeAudioHost::stream_started(platform::InputCallbacks* callbacks) {
  {
    const std::lock_guard lock(mutex_);
    running_.push_back(callbacks);
  }
  changed_.notify_all();
}

void FakeAudioHost::stream_closed(platform::InputCallbacks* callbacks) {
  {
    const std::lock_guard lock(mutex_);
    std::erase(running_, callbacks);
    --open_streams_;
  }
  changed_.notify_all();
}

bool FakeAudioHost::wait_until_streaming(std::size_t count, std::chrono::milliseconds within) {
  std::unique_lock lock(mutex_);
  // The condition is tested before the first wait, so a stream already running returns true at
  // once; on a timeout the result is the condition's last value.
  return changed_.wait_for(lock, within, [this, count] { return running_.size() >= count; });
}

bool FakeAudioHost::wait_until_closed(std::chrono::milliseconds within) {
  std::unique_lock lock(mutex_);
  // Also true at once when no input was ever opened, so wait for streaming first if the test means
  // to see a close.
  return changed_.wait_for(lock, within, [this] { return open_streams_ == 0; });
}

// The lock is held through the callback, as the audio layer's loop holds its own: closing the
// stream waits for a chunk in progress.
bool FakeAudioHost::feed(const std::vector<float>& interleaved) {
  const std::lock_guard lock(mutex_);
  if (running_.empty()) {
    return false;
  }
  // The callback runs with the mutex held, and the mutex is not recursive: it must not call a host
  // method that locks, nor destroy its own stream.
  running_.back()->data(interleaved);
  return true;
}

bool FakeAudioHost::fail(const std::string& text) {
  const std::lock_guard lock(mutex_);
  if (running_.empty()) {
    return false;
  }
  // The failed stream stays in the running list until it is destroyed.
  running_.back()->error(text);
  return true;
}

std::optional<platform::AudioDevice> FakeAudioHost::opened() const {
  const std::lock_guard lock(mutex_);
  return opened_;
}

std::vector<float> constant_chunk(std::size_t frames, std::uint16_t channels, float value) {
  // Counted in samples: 160 frames of 2 channels give 320 floats.
  return std::vector<float>(frames * channels, value);
}

}  // namespace mirevast::testing
