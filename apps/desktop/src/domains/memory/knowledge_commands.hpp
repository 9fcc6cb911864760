#pragma once
// The front end's command that shows the account's knowledge graph from this device's store.

#include "commands/registry.hpp"

namespace mirevast::memory {

void register_knowledge_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::memory
