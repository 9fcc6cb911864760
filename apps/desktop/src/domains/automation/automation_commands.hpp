#pragma once
// The recurring jobs' commands of the front end: setting jobs up, and reading their runs and
// notices.

#include "commands/registry.hpp"

namespace mirevast::automation {

void register_automation_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::automation
