#pragma once
// The front end's commands of the agent: run a task or continue a paused one, list the open
// tasks, list the tools a task can use.

#include "commands/registry.hpp"

namespace mirevast::agent {

void register_agent_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::agent
