#pragma once
// The risk tier of each action app control carries out on the device, by its command name:
// what the guard writes into the audit, and what decides whether the agent must ask first.

#include <optional>
#include <string_view>

#include "domains/audit/audit_log.hpp"

namespace mirevast::app_control {

// Launching, focusing, clicking, opening, typing, keys and web searches are low writes; writing
// and moving files medium; deleting files and the shell high. None for every other name.
std::optional<audit::RiskLevel> action_risk(std::string_view command);

}  // namespace mirevast::app_control
