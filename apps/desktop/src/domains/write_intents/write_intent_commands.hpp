#pragma once
// The front end's commands of the write intents: open an attempt before a money write, list a
// record's unresolved attempts, settle, refuse or pass over one, and reconcile the open ones
// with the store.

#include "commands/registry.hpp"

namespace mirevast::write_intents {

void register_write_intent_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::write_intents
