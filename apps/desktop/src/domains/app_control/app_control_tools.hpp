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

namespace mirevast::agent {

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

std::expected<ToolOutcome, std::string> open_program_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> open_website_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> open_path_arm(const ArmInput& input);

}  // namespace mirevast::agent
