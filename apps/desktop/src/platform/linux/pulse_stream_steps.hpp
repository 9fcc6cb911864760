#pragma once
// The steps a recording and a playback stream of the sound server take alike: making the float
// stream of a device's format, waiting until a connected stream is ready, uncorking it, and
// letting it go without a callback running after. `what` names the stream for the user ("Die
// Aufnahme", "Die Wiedergabe").

#include <pulse/pulseaudio.h>

#include <expected>
#include <string>
#include <string_view>

#include "platform/audio.hpp"
#include "platform/linux/pulse_connection.hpp"
#include "platform/voice_error.hpp"

namespace mirevast::platform {

struct NewStream {
  pa_stream* stream;
  pa_sample_spec spec;
};

// With the connection's lock held: the unconnected stream `name` in the device's format as
// float samples. `verb` says what a format the server cannot take could not be used for
// ("abspielen", "aufnehmen").
std::expected<NewStream, VoiceError> new_float_stream(const PulseConnection& pulse,
                                                      const AudioDevice& device,
                                                      StreamFormat format, const char* name,
                                                      std::string_view verb, std::string_view what);

// With the connection's lock held; waits until the stream is ready or has failed.
std::expected<void, VoiceError> wait_until_stream_ready(const PulseConnection& pulse,
                                                        pa_stream* stream, std::string_view what);

// Takes the lock itself.
std::expected<void, VoiceError> uncork_stream(const PulseConnection& pulse, pa_stream* stream,
                                              std::string_view what);

// Takes the lock itself; the stream's callbacks are removed before it is disconnected.
void release_stream(const PulseConnection& pulse, pa_stream* stream);

}  // namespace mirevast::platform
