#include "domains/app_control/programs/app_access_entry.hpp"

#include <array>
#include <filesystem>
#include <system_error>

namespace mirevast::app_control {

namespace {

constexpr std::array<std::string_view, 3> kStatusNames = {"not_asked", "allowed", "denied"};

bool executable_exists(const std::optional<std::string>& path) {
  std::error_code ignored;
  return path && !path->empty() && std::filesystem::is_regular_file(*path, ignored);
}

Json capability_names(const std::vector<AppCapability>& capabilities) {
  Json names = Json::array();
  for (const AppCapability capability : capabilities) {
    names.push_back(capability_name(capability));
  }
  return names;
}

}  // namespace

std::string_view status_name(AppStatus status) {
  return kStatusNames[static_cast<std::size_t>(status)];
}

AppStatus status_from_name(std::string_view name) {
  if (name == "allowed") {
    return AppStatus::allowed;
  }
  if (name == "denied") {
    return AppStatus::denied;
  }
  return AppStatus::not_asked;
}

std::vector<AppCapability> supported_capabilities(std::string_view app_key,
                                                  bool executable_exists) {
  const CatalogEntry* entry = find_catalog_entry(app_key);
  if (entry == nullptr) {
    using enum AppCapability;
    return {launch, focus, open_path, type_text, send_keys, mouse};
  }
  if (!executable_exists && entry->launch_target) {
    return {AppCapability::launch, AppCapability::open_path};
  }
  return entry->supported;
}

AppAccessEntry app_access_entry_from_row(AppAccessRow row) {
  const bool exists = executable_exists(row.executable_path);
  AppAccessEntry entry;
  entry.supported = supported_capabilities(row.app_key, exists);
  entry.installed = exists || row.launch_target.has_value();
  entry.app_key = std::move(row.app_key);
  entry.display_name = std::move(row.display_name);
  entry.kind = kind_from_name(row.kind);
  entry.executable_path = exists ? std::move(row.executable_path) : std::nullopt;
  entry.launch_target = std::move(row.launch_target);
  entry.status = status_from_name(row.status);
  entry.capabilities = parse_capabilities_json(row.capabilities_json);
  entry.decided_at = std::move(row.decided_at);
  entry.last_used_at = std::move(row.last_used_at);
  return entry;
}

Json app_access_json(const AppAccessEntry& entry) {
  return Json{{"appKey", entry.app_key},
              {"displayName", entry.display_name},
              {"kind", kind_name(entry.kind)},
              {"executablePath", or_null(entry.executable_path)},
              {"launchTarget", or_null(entry.launch_target)},
              {"status", status_name(entry.status)},
              {"capabilities", capability_names(entry.capabilities)},
              {"decidedAt", or_null(entry.decided_at)},
              {"lastUsedAt", or_null(entry.last_used_at)},
              {"installed", entry.installed},
              {"supportedCapabilities", capability_names(entry.supported)}};
}

Json app_access_list_json(const std::vector<AppAccessEntry>& entries) {
  Json list = Json::array();
  for (const AppAccessEntry& entry : entries) {
    list.push_back(app_access_json(entry));
  }
  return list;
}

}  // namespace mirevast::app_control
