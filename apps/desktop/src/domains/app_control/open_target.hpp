#pragma once
// The check every target passes before anything is opened: a web address, or a path outside
// the credential places. Switches for a program and links of other schemes are refused. The
// disk is not looked at; whether the target exists is the action's business.

#include <optional>
#include <string_view>

#include "domains/app_control/action_error.hpp"

namespace mirevast::app_control {

// "http://" or "https://" at the start, in any case.
bool is_web_address(std::string_view trimmed);

// None when the target may be opened; else ProgramSwitch or CredentialArea carrying the whole
// target as given.
std::optional<ActionError> classify_open_target(std::string_view target);

}  // namespace mirevast::app_control
