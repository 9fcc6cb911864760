#pragma once
// The voice the speech-synthesis helper is started with: a model file, which must be there, and
// its JSON configuration, which names the synthesizer's voice ("espeak": {"voice": "de"}).
// Failures are German texts for the program's error output.

#include <expected>
#include <filesystem>
#include <string>

namespace mirevast::helpers {

// The synthesizer's voice name; "de" when the configuration names none.
std::expected<std::string, std::string> read_voice_config(const std::filesystem::path& model,
                                                          const std::filesystem::path& config);

}  // namespace mirevast::helpers
