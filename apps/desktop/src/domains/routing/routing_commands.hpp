#pragma once
// The routing commands of the front end.

#include "commands/registry.hpp"

namespace mirevast::routing {

void register_routing_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::routing
