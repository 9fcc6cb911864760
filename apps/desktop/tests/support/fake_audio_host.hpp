#pragma once
// An audio host for tests: devices as the test lists them, a failure at any step the capture
// takes, and an open stream the test feeds chunk by chunk, as the device's thread would. An
// output stream pulls on a thread of its own, ten times faster than real time, and keeps what
// it played.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace mirevast::testing {

struct FakeDevice {
  std::string name;
  platform::StreamFormat format{16'000, 1};
};

// Which step fails, and with what text.
struct FakeFailures {
  std::optional<std::string> listing = std::nullopt;
  std::optional<std::string> format = std::nullopt;
  std::optional<std::string> open = std::nullopt;
  std::optional<std::string> start = std::nullopt;
  bool open_throws = false;  // the audio layer dies inside the capture thread
};

class FakeAudioHost : public platform::AudioHost {
 public:
  FakeAudioHost(std::vector<FakeDevice> inputs, std::optional<std::size_t> default_input,
                FakeFailures failures = {});

  std::vector<FakeDevice> outputs;
  std::optional<std::size_t> default_output;

  std::expected<std::vector<platform::AudioDevice>, platform::VoiceError> input_devices() override;
  std::expected<std::vector<platform::AudioDevice>, platform::VoiceError> output_devices() override;
  std::expected<std::optional<platform::AudioDevice>, platform::VoiceError> default_input_device()
      override;
  std::expected<std::optional<platform::AudioDevice>, platform::VoiceError> default_output_device()
      override;
  std::expected<platform::StreamFormat, platform::VoiceError> default_input_format(
      const platform::AudioDevice& device) override;
  std::expected<std::unique_ptr<platform::AudioStream>, platform::VoiceError> open_input(
      const platform::AudioDevice& device, platform::StreamFormat format,
      platform::InputCallbacks callbacks) override;
  std::expected<platform::StreamFormat, platform::VoiceError> default_output_format(
      const platform::AudioDevice& device) override;
  std::expected<std::unique_ptr<platform::AudioStream>, platform::VoiceError> open_output(
      const platform::AudioDevice& device, platform::StreamFormat format,
      platform::OutputCallbacks callbacks) override;

  // Every sample the output streams played, silence included, and the devices they opened on.
  std::vector<float> played() const;
  std::vector<platform::AudioDevice> opened_outputs() const;

  // Waits until `count` streams run (started, not yet closed); false after the time.
  bool wait_until_streaming(std::size_t count = 1,
                            std::chrono::milliseconds within = std::chrono::seconds(10));
  // Waits until no stream is open any more.
  bool wait_until_closed(std::chrono::milliseconds within = std::chrono::seconds(10));
  // Hands the stream started last one chunk (or a failure) on the calling thread; false when
  // no stream runs.
  bool feed(const std::vector<float>& interleaved);
  bool fail(const std::string& text);
  // The device the last stream was opened on.
  std::optional<platform::AudioDevice> opened() const;

 private:
  friend class FakeStream;
  friend class FakeOutputStream;
  void output_played(std::span<const float> samples);
  std::expected<std::vector<platform::AudioDevice>, platform::VoiceError> listed(
      const std::vector<FakeDevice>& devices, char side) const;
  void stream_started(platform::InputCallbacks* callbacks);
  void stream_closed(platform::InputCallbacks* callbacks);

  std::vector<FakeDevice> inputs_;
  std::optional<std::size_t> default_input_;
  FakeFailures failures_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<platform::InputCallbacks*> running_;  // the running streams, in start order
  std::size_t open_streams_ = 0;
  std::optional<platform::AudioDevice> opened_;
  std::vector<float> played_;
  std::vector<platform::AudioDevice> opened_outputs_;
};

// Interleaved chunks of a constant value: `frames` frames of `channels` samples.
std::vector<float> constant_chunk(std::size_t frames, std::uint16_t channels, float value);

}  // namespace mirevast::testing
