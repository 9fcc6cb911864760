#pragma once
// The page's error kind for a capture that could not start: "no_microphone" for the capture's
// own texts about a missing device (they name the microphone, or say it was not found),
// "audio_device" for everything else.

#include <string>
#include <string_view>

namespace mirevast::voice {

std::string capture_failure_kind(std::string_view text);

}  // namespace mirevast::voice
