#pragma once
// The command edge's half of AppControlError: the failure the front end shows for it.

#include "commands/command_error.hpp"
#include "domains/app_control/app_control_error.hpp"

namespace mirevast::app_control {

// The German text without a code; a database failure is logged and has the shared text.
commands::CommandError to_failure(const AppControlError& error);

}  // namespace mirevast::app_control
