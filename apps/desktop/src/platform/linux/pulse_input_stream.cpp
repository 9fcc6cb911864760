/*
 * Records from one source and passes the samples to the data callback as floats. open connects the
 * stream under the loop's lock, start uncorks it, and from then on the loop's thread delivers
 * fragments through on_read. State changes arrive on that same thread, so a slow callback holds up
 * everything else on the connection.
 */
#include "platform/linux/pulse_input_stream.hpp"

#include "base/try.hpp"
#include "platform/linux/pulse_stream_steps.hpp"

#include <cstring>

namespace mirevast::platform {

namespace {

constexpr pa_usec_t kFragment = 10'000;  // 10 ms

}  // namespace

PulseInputStream::PulseInputStream(std::shared_ptr<PulseConnection> connection,
                                   InputCallbacks callbacks)
    : connection_(std::move(connection)), callbacks_(std::move(callbacks)) {}

std::expected<std::unique_ptr<PulseInputStream>, VoiceError> PulseInputStream::open(
    std::shared_ptr<PulseConnection> connection, const AudioDevice& device, StreamFormat format,
    InputCallbacks callbacks) {
  std::unique_ptr<PulseInputStream> self(
      new PulseInputStream(std::move(connection), std::move(callbacks)));
  const PulseConnection& pulse = *self->connection_;
  // Declared after `self`, so an early return releases the lock before the stream's destructor
  // runs.
  const PulseConnection::Lock lock(pulse);
  MIREVAST_TRY(const NewStream made, new_float_stream(pulse, device, format, "Spracheingabe",
                                                      "aufnehmen", "Die Aufnahme"));
  self->stream_ = made.stream;
  const pa_sample_spec& spec = made.spec;
  pa_stream_set_state_callback(self->stream_, on_state, self.get());
  pa_stream_set_read_callback(self->stream_, on_read, self.get());
  pa_buffer_attr attributes;
  std::memset(&attributes, 0xff, sizeof attributes);  // every field: the server's choice
  // At 48000 Hz in stereo, 10 ms are 480 frames of 8 bytes, so fragsize is 3840.
  attributes.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(kFragment, &spec));
  // Paused until start(); a device that goes away ends the stream instead of moving it to
  // another microphone.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                    PA_STREAM_START_CORKED | PA_STREAM_DONT_MOVE);
  if (pa_stream_connect_record(self->stream_, device.id.c_str(), &attributes, flags) < 0) {
    return std::unexpected(pulse.failure("Die Aufnahme konnte nicht geöffnet werden."));
  }
  MIREVAST_TRY(wait_until_stream_ready(pulse, self->stream_, "Die Aufnahme"));
  // Set under the lock once the stream is ready. A failure before this is returned by open and
  // does not reach the error callback.
  self->running_ = true;
  return self;
}

PulseInputStream::~PulseInputStream() {
  if (stream_ != nullptr) {
    release_stream(*connection_, stream_);
  }
}

std::expected<void, VoiceError> PulseInputStream::start() {
  return uncork_stream(*connection_, stream_, "Die Aufnahme");
}

void PulseInputStream::on_state(pa_stream* stream, void* self) {
  auto& input = *static_cast<PulseInputStream*>(self);
  // Wakes a thread waiting on the loop for this stream to change state.
  pa_threaded_mainloop_signal(input.connection_->loop(), 0);
  if (input.running_ && pa_stream_get_state(stream) == PA_STREAM_FAILED) {
    // Cleared before the callback, so a failure is reported once at most.
    input.running_ = false;
    input.callbacks_.error(std::string("Die Aufnahme ist abgebrochen."));
  }
}

void PulseInputStream::on_read(pa_stream*, std::size_t, void* self) {
  static_cast<PulseInputStream*>(self)->read_available();
}

void PulseInputStream::read_available() {
  while (pa_stream_readable_size(stream_) > 0) {
    const void* data = nullptr;
    std::size_t bytes = 0;
    // With zero bytes the buffer is empty and there is no fragment to drop.
    if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0) {
      return;
    }
    // A hole (data missing) is dropped unread. The fragment is copied: the server's memory
    // block promises no alignment for floats.
    if (data != nullptr) {
      chunk_.resize(bytes / sizeof(float));
      std::memcpy(chunk_.data(), data, chunk_.size() * sizeof(float));
      // chunk_ is overwritten by the next fragment, so the receiver must copy samples it wants to
      // keep.
      callbacks_.data(chunk_);
    }
    // Needed after a hole as well: peek returns the same fragment until it is dropped, and the
    // loop would not end.
    pa_stream_drop(stream_);
  }
}

}  // namespace mirevast::platform
