#pragma once
// The steps a recording and a playback stream of the sound server take alike: waiting until a
// connected stream is ready, uncorking it, and letting it go without a callback running after.
// `what` names the stream for the user ("Die Aufnahme", "Die Wiedergabe").

#include <pulse/pulseaudio.h>

#include <expected>
#include <string>
#include <string_view>

#include "platform/linux/pulse_connection.hpp"

namespace mirevast::platform {

// With the connection's lock held; waits until the stream is ready or has failed.
std::expected<void, std::string> wait_until_stream_ready(const PulseConnection& pulse,
                                                         pa_stream* stream, std::string_view what);

// Takes the lock itself.
std::expected<void, std::string> uncork_stream(const PulseConnection& pulse, pa_stream* stream,
                                               std::string_view what);

// Takes the lock itself; the stream's callbacks are removed before it is disconnected.
void release_stream(const PulseConnection& pulse, pa_stream* stream);

}  // namespace mirevast::platform
