#pragma once
// The audio host on Linux: libpulse, which PulseAudio and PipeWire's Pulse service both answer.
// Devices are named by their description, as the desktop's sound settings show them. One
// connection serves every call and stream; a connection the server dropped is made anew on
// the next call.

#include <mutex>

#include "platform/audio.hpp"
#include "platform/linux/pulse_connection.hpp"

namespace mirevast::platform {

class PulseAudioHost : public AudioHost {
 public:
  // `server` is a libpulse server address ("unix:/run/…/native"); none takes the default.
  explicit PulseAudioHost(std::string client_name, std::optional<std::string> server = {});

  std::expected<std::vector<AudioDevice>, VoiceError> input_devices() override;
  std::expected<std::vector<AudioDevice>, VoiceError> output_devices() override;
  std::expected<std::optional<AudioDevice>, VoiceError> default_input_device() override;
  std::expected<std::optional<AudioDevice>, VoiceError> default_output_device() override;
  std::expected<StreamFormat, VoiceError> default_input_format(const AudioDevice& device) override;
  std::expected<std::unique_ptr<AudioStream>, VoiceError> open_input(
      const AudioDevice& device, StreamFormat format, InputCallbacks callbacks) override;
  std::expected<StreamFormat, VoiceError> default_output_format(const AudioDevice& device) override;
  std::expected<std::unique_ptr<AudioStream>, VoiceError> open_output(
      const AudioDevice& device, StreamFormat format, OutputCallbacks callbacks) override;

 private:
  std::expected<std::shared_ptr<PulseConnection>, VoiceError> connection();

  const std::string client_name_;
  const std::optional<std::string> server_;
  std::mutex mutex_;
  std::shared_ptr<PulseConnection> connection_;
};

}  // namespace mirevast::platform
