#pragma once
// The mentor's commands: the advice on every goal, the decisions on a goal's recommendation,
// the focus list and the decisions on its invoice entries.

#include "commands/registry.hpp"

namespace mirevast::mentor {

void register_mentor_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::mentor
