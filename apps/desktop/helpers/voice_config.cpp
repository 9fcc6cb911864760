#include "voice_config.hpp"

#include <system_error>

#include "base/json_parse.hpp"
#include "base/read_file.hpp"

namespace mirevast::helpers {

std::expected<std::string, std::string> read_voice_config(const std::filesystem::path& model,
                                                          const std::filesystem::path& config) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(model, ec)) {
    return std::unexpected("Stimmenmodell nicht gefunden: " + model.string());
  }
  auto text = base::read_whole_file(config);
  if (!text) {
    return std::unexpected("Stimmenkonfiguration nicht lesbar: " + config.string());
  }
  auto json = base::parse_json(*text);
  if (!json || !json->is_object()) {
    return std::unexpected("Stimmenkonfiguration ist kein JSON-Objekt: " + config.string());
  }
  const auto espeak = json->find("espeak");
  if (espeak == json->end() || !espeak->is_object()) {
    return std::string("de");
  }
  const auto voice = espeak->find("voice");
  if (voice == espeak->end() || !voice->is_string() || voice->get<std::string>().empty()) {
    return std::string("de");
  }
  return voice->get<std::string>();
}

}  // namespace mirevast::helpers
