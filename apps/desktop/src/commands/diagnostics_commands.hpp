#pragma once
// Commands of the client error log (front-end error reports) and the ambiguity diagnostics.

#include "commands/registry.hpp"

namespace mirevast::commands {

void register_diagnostics_commands(CommandRegistry& registry);

}  // namespace mirevast::commands
