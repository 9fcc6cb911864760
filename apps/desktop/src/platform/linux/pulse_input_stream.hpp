#pragma once
// A recording stream on the sound server: 32-bit float samples at the device's own rate and
// channels, in fragments of 10 ms. Without the small fragment the server hands over chunks of
// up to two seconds, and the speech detection would notice silence seconds late.

#include <vector>

#include "platform/audio.hpp"
#include "platform/linux/pulse_connection.hpp"

namespace mirevast::platform {

class PulseInputStream : public AudioStream {
 public:
  // Connects the stream paused; start() lets the samples flow.
  static std::expected<std::unique_ptr<PulseInputStream>, VoiceError> open(
      std::shared_ptr<PulseConnection> connection, const AudioDevice& device, StreamFormat format,
      InputCallbacks callbacks);

  ~PulseInputStream() override;
  std::expected<void, VoiceError> start() override;

 private:
  PulseInputStream(std::shared_ptr<PulseConnection> connection, InputCallbacks callbacks);

  static void on_state(pa_stream* stream, void* self);
  static void on_read(pa_stream* stream, std::size_t bytes, void* self);
  void read_available();

  std::shared_ptr<PulseConnection> connection_;
  InputCallbacks callbacks_;
  pa_stream* stream_ = nullptr;
  bool running_ = false;      // connected: a failure from here on is reported as an error
  std::vector<float> chunk_;  // the callback's copy of one fragment, reused
};

}  // namespace mirevast::platform
