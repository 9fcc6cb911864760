#pragma once
// One program as its readers get it: the user's stored answer joined with what is true on the
// machine when it is read (whether the executable exists, what the program can support).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/app_control/app_capability.hpp"
#include "domains/app_control/programs/catalog.hpp"

namespace mirevast::app_control {

// not_asked is an answer of its own, never the same as denied.
enum class AppStatus { not_asked, allowed, denied };

std::string_view status_name(AppStatus status);
// Unknown texts read as not_asked, so a damaged row never grants.
AppStatus status_from_name(std::string_view name);

struct AppAccessEntry {
  std::string app_key;
  std::string display_name;
  AppKind kind = AppKind::desktop_app;
  std::optional<std::string> executable_path = {};  // only when it names an existing file
  std::optional<std::string> launch_target = {};
  AppStatus status = AppStatus::not_asked;
  std::vector<AppCapability> capabilities = {};  // granted
  std::optional<std::string> decided_at = {};
  std::optional<std::string> last_used_at = {};
  bool installed = false;
  std::vector<AppCapability> supported = {};
};

// The stored columns of one app_access row, as read.
struct AppAccessRow {
  std::string app_key;
  std::string display_name;
  std::string kind;
  std::optional<std::string> executable_path;
  std::optional<std::string> launch_target;
  std::string status;
  std::string capabilities_json;
  std::optional<std::string> decided_at;
  std::optional<std::string> last_used_at;
};

// Looks at the file system for the stored executable, and at nothing else.
AppAccessEntry app_access_entry_from_row(AppAccessRow row);

// A catalogue program's own list; its web surface's two without its executable; the six of a
// program the user added.
std::vector<AppCapability> supported_capabilities(std::string_view app_key, bool executable_exists);

// The eleven keys in their fixed order; absent values are null.
Json app_access_json(const AppAccessEntry& entry);
Json app_access_list_json(const std::vector<AppAccessEntry>& entries);

}  // namespace mirevast::app_control
