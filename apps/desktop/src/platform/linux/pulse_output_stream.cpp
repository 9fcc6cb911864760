/*
 * Plays samples that the fill callback produces on demand. open connects the stream corked and
 * start releases it; the server then asks for data through on_write on the loop's thread. fill
 * therefore has to return quickly, or the server's buffer runs dry and the connection's other
 * callbacks wait.
 */
#include "platform/linux/pulse_output_stream.hpp"

#include "base/try.hpp"
#include "platform/linux/pulse_stream_steps.hpp"

#include <cstring>

namespace mirevast::platform {

namespace {

constexpr pa_usec_t kTargetLatency = 60'000;  // 60 ms in the server's buffer
constexpr pa_usec_t kRequest = 10'000;        // asked for 10 ms at a time

}  // namespace

PulseOutputStream::PulseOutputStream(std::shared_ptr<PulseConnection> connection,
                                     OutputCallbacks callbacks)
    : connection_(std::move(connection)), callbacks_(std::move(callbacks)) {}

std::expected<std::unique_ptr<PulseOutputStream>, VoiceError> PulseOutputStream::open(
    std::shared_ptr<PulseConnection> connection, const AudioDevice& device, StreamFormat format,
    OutputCallbacks callbacks) {
  std::unique_ptr<PulseOutputStream> self(
      new PulseOutputStream(std::move(connection), std::move(callbacks)));
  const PulseConnection& pulse = *self->connection_;
  // Released before `self` is destroyed on an early return, as it is declared later.
  const PulseConnection::Lock lock(pulse);
  MIREVAST_TRY(const NewStream made, new_float_stream(pulse, device, format, "Sprachausgabe",
                                                      "abspielen", "Die Wiedergabe"));
  self->stream_ = made.stream;
  const pa_sample_spec& spec = made.spec;
  pa_stream_set_state_callback(self->stream_, on_state, self.get());
  // The server may ask for its first samples as soon as the stream is ready, so fill can run
  // before start() and even before open has returned.
  pa_stream_set_write_callback(self->stream_, on_write, self.get());
  pa_buffer_attr attributes;
  std::memset(&attributes, 0xff, sizeof attributes);  // every other field: the server's choice
  // For 48000 Hz stereo floats, 60 ms are 2880 frames or 23040 bytes, and the 10 ms of minreq are
  // 3840. A larger target survives longer delays in fill but makes new sound audible later.
  attributes.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatency, &spec));
  attributes.minreq = static_cast<std::uint32_t>(pa_usec_to_bytes(kRequest, &spec));
  // A device that goes away ends the stream instead of moving the voice to another output.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                    PA_STREAM_START_CORKED | PA_STREAM_DONT_MOVE);
  if (pa_stream_connect_playback(self->stream_, device.id.c_str(), &attributes, flags, nullptr,
                                 nullptr) < 0) {
    return std::unexpected(pulse.failure("Die Wiedergabe konnte nicht geöffnet werden."));
  }
  MIREVAST_TRY(wait_until_stream_ready(pulse, self->stream_, "Die Wiedergabe"));
  self->running_ = true;
  return self;
}

PulseOutputStream::~PulseOutputStream() {
  if (stream_ != nullptr) {
    release_stream(*connection_, stream_);
  }
}

std::expected<void, VoiceError> PulseOutputStream::start() {
  return uncork_stream(*connection_, stream_, "Die Wiedergabe");
}

void PulseOutputStream::on_state(pa_stream* stream, void* self) {
  auto& output = *static_cast<PulseOutputStream*>(self);
  pa_threaded_mainloop_signal(output.connection_->loop(), 0);
  // While open still waits, running_ is false and the failure becomes its return value instead.
  // Clearing the flag keeps a later state change from reporting again.
  if (output.running_ && pa_stream_get_state(stream) == PA_STREAM_FAILED) {
    output.running_ = false;
    // The error callback may be left empty; the stream then ends without notice.
    if (output.callbacks_.error) {
      output.callbacks_.error(std::string("Die Wiedergabe ist abgebrochen."));
    }
  }
}

void PulseOutputStream::on_write(pa_stream*, std::size_t bytes, void* self) {
  static_cast<PulseOutputStream*>(self)->write(bytes);
}

void PulseOutputStream::write(std::size_t bytes) {
  const pa_sample_spec* spec = pa_stream_get_sample_spec(stream_);
  const std::size_t frame = pa_frame_size(spec);
  // Rounds the request down to whole frames, since libpulse refuses a write that splits one. With
  // 8-byte frames a request for 3845 bytes becomes 3840, which is 960 floats; one for 5 bytes
  // becomes 0 and is skipped.
  const std::size_t whole = bytes - bytes % frame;
  if (whole == 0) {
    return;
  }
  chunk_.resize(whole / sizeof(float));
  // chunk_ may still hold samples of the previous request, so fill has to overwrite all of it,
  // with zeros where there is nothing to say.
  callbacks_.fill(chunk_);
  // Without a free callback libpulse copies the data, which is why chunk_ can be reused for the
  // next request.
  pa_stream_write(stream_, chunk_.data(), whole, nullptr, 0, PA_SEEK_RELATIVE);
}

}  // namespace mirevast::platform
