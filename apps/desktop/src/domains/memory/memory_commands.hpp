#pragma once
// The front end's commands on the local memories of the current account: list them, read one's
// history, and confirm, reject, edit, supersede or delete one.

#include "commands/registry.hpp"

namespace mirevast::memory {

void register_memory_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::memory
