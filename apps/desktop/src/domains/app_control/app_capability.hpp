#pragma once
// What the user can grant a program, stored and sent by the same snake_case names. Reading a
// list back is all or nothing: one unknown name makes it empty, so a damaged row never grants.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::app_control {

// The order is fixed: a request's variant index is the index of the capability it needs.
enum class AppCapability {
  launch,
  focus,
  open_path,
  type_text,
  send_keys,
  mouse,
  file_write,
  file_move,
  file_delete,
  web_search,
  shell,
};

std::string_view capability_name(AppCapability capability);

// Exact, case-sensitive.
std::optional<AppCapability> capability_from_name(std::string_view name);

// The empty list unless the text is a JSON array of known names only.
std::vector<AppCapability> parse_capabilities_json(std::string_view text);

// A compact array of names in list order, e.g. ["launch","type_text"].
std::string capabilities_to_json(const std::vector<AppCapability>& capabilities);

bool has_capability(const std::vector<AppCapability>& capabilities, AppCapability wanted);

}  // namespace mirevast::app_control
