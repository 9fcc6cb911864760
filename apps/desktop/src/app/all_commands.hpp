#pragma once
// The whole command table: every domain's commands.

#include "commands/registry.hpp"

namespace mirevast::app {

void register_all_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::app
