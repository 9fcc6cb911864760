#include "domains/voice/capture_failure.hpp"

namespace mirevast::voice {

std::string capture_failure_kind(std::string_view text) {
  const bool missing = text.find("Mikrofon") != std::string_view::npos ||
                       text.find("gefunden") != std::string_view::npos;
  return missing ? "no_microphone" : "audio_device";
}

}  // namespace mirevast::voice
