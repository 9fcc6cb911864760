#pragma once
// The sound server as the voice system sees it: the input and output devices by name, their
// formats, and streams of interleaved 32-bit float samples whose callbacks run on the audio
// layer's own thread. Failures are VoiceError's audio_device, whose detail is the audio layer's
// German text, shown to the user as it is.
//
// Input and output are kept apart: a recording stream hands over what the device heard, a
// playback stream asks for what it is to play; the device listing is shared.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/voice_error.hpp"

namespace mirevast::platform {

struct AudioDevice {
  std::string id;    // the server's own name, for opening a stream on it
  std::string name;  // what the user picks and the settings store: the server's description

  bool operator==(const AudioDevice&) const = default;
};

struct StreamFormat {
  std::uint32_t sample_rate = 0;  // Hz
  std::uint16_t channels = 0;

  bool operator==(const StreamFormat&) const = default;
};

// A stream the host opened. It is paused until started; destroying it closes it, and once the
// destructor has returned none of its callbacks runs again.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  virtual std::expected<void, VoiceError> start() = 0;
};

struct InputCallbacks {
  // Each chunk the device delivers: whole frames of `channels` interleaved samples.
  std::function<void(std::span<const float> interleaved)> data;
  // The stream failed while running (the device went away, the server ended).
  std::function<void(std::string_view text)> error;
};

struct OutputCallbacks {
  // Asked for the next samples on the audio layer's thread: every element of the span is to be
  // written, whole frames of `channels` interleaved samples. It must not wait for long.
  std::function<void(std::span<float> interleaved)> fill;
  // The stream failed while running (the device went away, the server ended).
  std::function<void(std::string_view text)> error;
};

class AudioHost {
 public:
  virtual ~AudioHost() = default;

  // In the order the server lists them. Inputs are the devices that record: the monitors of
  // outputs are left out.
  virtual std::expected<std::vector<AudioDevice>, VoiceError> input_devices() = 0;
  virtual std::expected<std::vector<AudioDevice>, VoiceError> output_devices() = 0;
  // None when the server names no default, or names one that is not an input (a monitor).
  virtual std::expected<std::optional<AudioDevice>, VoiceError> default_input_device() = 0;
  virtual std::expected<std::optional<AudioDevice>, VoiceError> default_output_device() = 0;

  // The device's own rate and channel count.
  virtual std::expected<StreamFormat, VoiceError> default_input_format(
      const AudioDevice& device) = 0;
  // A recording stream in that format, with small chunks (about 10 ms each).
  virtual std::expected<std::unique_ptr<AudioStream>, VoiceError> open_input(
      const AudioDevice& device, StreamFormat format, InputCallbacks callbacks) = 0;

  virtual std::expected<StreamFormat, VoiceError> default_output_format(
      const AudioDevice& device) = 0;
  // A playback stream in that format that asks for samples as it plays them, with a short
  // buffer (tens of milliseconds), so that what is dropped stops being heard at once.
  virtual std::expected<std::unique_ptr<AudioStream>, VoiceError> open_output(
      const AudioDevice& device, StreamFormat format, OutputCallbacks callbacks) = 0;
};

}  // namespace mirevast::platform
