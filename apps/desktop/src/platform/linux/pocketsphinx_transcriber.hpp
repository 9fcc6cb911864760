#pragma once
// Local speech recognition on Linux: pocketsphinx with the English model that Debian ships, the
// one recognizer packaged here with its model. German speech comes out as English words that
// sound alike. The model file of the data folder is the switch that turns local recognition on:
// it has to be there and readable, and pocketsphinx reads its own model from the system.

#include "platform/transcriber.hpp"

namespace mirevast::platform {

std::expected<std::shared_ptr<Transcriber>, VoiceError> load_pocketsphinx_transcriber(
    const std::filesystem::path& model);

}  // namespace mirevast::platform
