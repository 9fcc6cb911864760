#pragma once
// The whole command table: every domain's commands.

#include "commands/registry.hpp"

namespace mirevast::commands {

void register_all_commands(CommandRegistry& registry);

}  // namespace mirevast::commands
