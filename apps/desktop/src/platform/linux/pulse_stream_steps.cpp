/*
 * Takes a sound server stream through its life: created in the device's format, awaited once
 * connected, uncorked, and in the end released. No state is kept here; the functions work on the
 * pa_stream they are handed and meet the server through the connection's threaded main loop.
 * Waiting threads sleep on that loop and are woken by callbacks that signal it, so the
 * connection's lock must be held around the library calls.
 */
#include "platform/linux/pulse_stream_steps.hpp"

#include <cstdint>

namespace mirevast::platform {

namespace {

// Signals whether or not the operation succeeded, since the flag is ignored; its use is to wake
// the thread that waits on the loop.
void on_success(pa_stream*, int, void* loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

}  // namespace

std::expected<NewStream, VoiceError> new_float_stream(const PulseConnection& pulse,
                                                      const AudioDevice& device,
                                                      StreamFormat format, const char* name,
                                                      std::string_view verb,
                                                      std::string_view what) {
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, format.sample_rate,
                            static_cast<std::uint8_t>(format.channels)};
  pa_channel_map map;
  // The channel count is tested before the narrowed spec is trusted: 258 channels would become 2
  // in the 8-bit field and pass as valid.
  if (format.channels > PA_CHANNELS_MAX || pa_sample_spec_valid(&spec) == 0 ||
      pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT) == nullptr) {
    return std::unexpected(audio_device_failure(
        "Das Audiogerät „" + device.name + "“ meldet ein Format (" +
        std::to_string(format.sample_rate) + " Hz, " + std::to_string(format.channels) +
        " Kanäle), das sich nicht " + std::string(verb) + " lässt."));
  }
  pa_stream* stream = pa_stream_new(pulse.context(), name, &spec, &map);
  if (stream == nullptr) {
    return std::unexpected(pulse.failure(std::string(what) + " konnte nicht angelegt werden."));
  }
  return NewStream{stream, spec};
}

// The stream must already be connecting, as an unconnected one does not count as good and fails at
// once. Its state callback has to signal the loop, or the wait below would not notice the change.
std::expected<void, VoiceError> wait_until_stream_ready(const PulseConnection& pulse,
                                                        pa_stream* stream, std::string_view what) {
  for (;;) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
      return {};
    }
    if (!PA_STREAM_IS_GOOD(state)) {
      return std::unexpected(pulse.failure(std::string(what) + " konnte nicht geöffnet werden."));
    }
    // The wait gives up the lock while it sleeps and takes it again before returning. A wake-up
    // may be meant for something else, so the state is read anew each time round.
    pa_threaded_mainloop_wait(pulse.loop());
  }
}

std::expected<void, VoiceError> uncork_stream(const PulseConnection& pulse, pa_stream* stream,
                                              std::string_view what) {
  const PulseConnection::Lock lock(pulse);
  if (!pulse.finish(pa_stream_cork(stream, 0, on_success, pulse.loop()))) {
    return std::unexpected(pulse.failure(std::string(what) + " konnte nicht gestartet werden."));
  }
  return {};
}

void release_stream(const PulseConnection& pulse, pa_stream* stream) {
  const PulseConnection::Lock lock(pulse);
  // Disconnecting changes the stream's state, which would call back into an owner that may be in
  // its destructor.
  pa_stream_set_state_callback(stream, nullptr, nullptr);
  pa_stream_set_read_callback(stream, nullptr, nullptr);
  pa_stream_set_write_callback(stream, nullptr, nullptr);
  // A stream that was never connected, or has failed, has nothing to disconnect, but its reference
  // is still dropped below.
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
    pa_stream_disconnect(stream);
  }
  pa_stream_unref(stream);
}

}  // namespace mirevast::platform
