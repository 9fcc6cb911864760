#pragma once
// The command edge's half of AutomationError: the failure the front end shows.

#include "commands/command_error.hpp"
#include "domains/automation/automation_error.hpp"

namespace mirevast::automation {

commands::CommandError to_failure(const AutomationError& error);

}  // namespace mirevast::automation
