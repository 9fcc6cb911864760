#pragma once
// The business command module: the goals on the device and their hosted twins, the local
// organisation, the audit list and the overview graph.

#include "commands/registry.hpp"

namespace mirevast::goals {

void register_goals_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::goals
