#pragma once
// The front end's commands on what the assistant learned about the owner: list_learning,
// learning_evidence, confirm_learning, reject_learning and forget_learning, each inside the
// account scope in force.

#include "commands/registry.hpp"

namespace mirevast::learning {

void register_learning_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::learning
