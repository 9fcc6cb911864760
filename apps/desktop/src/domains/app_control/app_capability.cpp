#include "domains/app_control/app_capability.hpp"

#include <algorithm>
#include <array>

#include "base/json.hpp"
#include "base/json_parse.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::array<std::string_view, 11> kCapabilityNames = {
    "launch",     "focus",     "open_path",   "type_text",  "send_keys", "mouse",
    "file_write", "file_move", "file_delete", "web_search", "shell",
};

}  // namespace

std::string_view capability_name(AppCapability capability) {
  return kCapabilityNames[static_cast<std::size_t>(capability)];
}

std::optional<AppCapability> capability_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kCapabilityNames.size(); ++i) {
    if (kCapabilityNames[i] == name) {
      return static_cast<AppCapability>(i);
    }
  }
  return std::nullopt;
}

std::vector<AppCapability> parse_capabilities_json(std::string_view text) {
  const auto parsed = base::parse_json(text);
  if (!parsed || !parsed->is_array()) {
    return {};
  }
  std::vector<AppCapability> capabilities;
  for (const Json& element : *parsed) {
    const auto capability =
        element.is_string() ? capability_from_name(element.get<std::string>()) : std::nullopt;
    if (!capability) {
      return {};
    }
    capabilities.push_back(*capability);
  }
  return capabilities;
}

std::string capabilities_to_json(const std::vector<AppCapability>& capabilities) {
  Json names = Json::array();
  for (const AppCapability capability : capabilities) {
    names.push_back(capability_name(capability));
  }
  return names.dump();
}

bool has_capability(const std::vector<AppCapability>& capabilities, AppCapability wanted) {
  return std::ranges::find(capabilities, wanted) != capabilities.end();
}

}  // namespace mirevast::app_control
