#pragma once
// The agent's three openings on the device: a program, a web address in a browser, a file or
// folder in the file manager. Each picks one entry of the program list by a fixed rule and
// hands one request for it to the guarded road of app control, which checks the release again
// and audits what it does.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/programs/app_access_entry.hpp"
#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::app_control {

struct ProgramLookupError {
  enum class Kind { not_listed, not_released, not_installed, ambiguous };
  Kind kind;
  std::vector<std::string> names;  // one, or the candidates when ambiguous

  bool operator==(const ProgramLookupError&) const = default;
};

std::string describe_lookup_error(const ProgramLookupError& error);

// The entry whose display name or key (or the key's part after its first ".") the name is or
// contains, the longest such candidate winning; installed is checked before released.
std::expected<app_control::AppAccessEntry, ProgramLookupError> resolve_program(
    const std::vector<app_control::AppAccessEntry>& entries, std::string_view name);

// The named browser, or the one released and installed browser there is.
std::expected<app_control::AppAccessEntry, ProgramLookupError> resolve_browser(
    const std::vector<app_control::AppAccessEntry>& entries,
    const std::optional<std::string>& browser);

tools::ArmResult open_program_arm(const tools::ArmInput& input);
tools::ArmResult open_website_arm(const tools::ArmInput& input);
tools::ArmResult open_path_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_app_control_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::app_control
