#pragma once
// Recording one microphone as 16 kHz mono samples. The capture runs on a thread of its own that
// opens the device and then waits to be stopped; the device's callbacks run on the audio
// layer's thread and report levels and the start and end of speech to the caller's queue.
// Whoever listens starts a capture, reads its events, takes the samples at the end and stops it.

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "domains/voice/capture/sample_buffer.hpp"
#include "domains/voice/capture_event.hpp"
#include "domains/voice/voice_error.hpp"
#include "platform/audio.hpp"

namespace mirevast::voice {

// A running capture, owned by the one who started it. Ending it (stop or destruction) closes
// the stream and waits for the capture thread; then no callback runs any more and the event
// queue has no sender left but those the caller kept.
class CaptureHandle {
 public:
  CaptureHandle(std::shared_ptr<SampleBuffer> buffer, QueueSender<bool> stop, std::thread thread);
  CaptureHandle(CaptureHandle&& other) noexcept;
  CaptureHandle& operator=(CaptureHandle&&) = delete;
  ~CaptureHandle();

  // Everything buffered so far; later samples collect anew.
  std::vector<float> take_samples() { return buffer_->take(); }
  const std::shared_ptr<SampleBuffer>& buffer() const { return buffer_; }
  void stop();

 private:
  std::shared_ptr<SampleBuffer> buffer_;
  std::optional<QueueSender<bool>> stop_;
  std::thread thread_;
};

// The named input device (exact, case-sensitive match of its name), or the default one without
// a name. Waits until the device is open and recording.
std::expected<CaptureHandle, VoiceError> start_capture(
    std::shared_ptr<platform::AudioHost> host, const std::optional<std::string>& device_name,
    float sensitivity, CaptureEvents events);

}  // namespace mirevast::voice
