#pragma once
// A playback stream on the sound server: 32-bit float samples at the device's own rate and
// channels, asked for as the server plays them. The buffer is kept short (about 60 ms), so that
// a cleared player falls silent at once and "played to the end" means heard.

#include <vector>

#include "platform/audio.hpp"
#include "platform/linux/pulse_connection.hpp"

namespace mirevast::platform {

class PulseOutputStream : public AudioStream {
 public:
  // Connects the stream paused; start() lets it ask for samples.
  static std::expected<std::unique_ptr<PulseOutputStream>, VoiceError> open(
      std::shared_ptr<PulseConnection> connection, const AudioDevice& device, StreamFormat format,
      OutputCallbacks callbacks);

  ~PulseOutputStream() override;
  std::expected<void, VoiceError> start() override;

 private:
  PulseOutputStream(std::shared_ptr<PulseConnection> connection, OutputCallbacks callbacks);

  static void on_state(pa_stream* stream, void* self);
  static void on_write(pa_stream* stream, std::size_t bytes, void* self);
  void write(std::size_t bytes);

  std::shared_ptr<PulseConnection> connection_;
  OutputCallbacks callbacks_;
  pa_stream* stream_ = nullptr;
  bool running_ = false;
  std::vector<float> chunk_;  // what the callback fills, reused
};

}  // namespace mirevast::platform
