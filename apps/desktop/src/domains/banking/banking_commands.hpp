#pragma once
// The front end's banking commands of this build: importing a statement locally or into the
// cloud account, and the lists of imports and categories with their hosted twins. JSON in and
// out only.

#include "commands/registry.hpp"

namespace mirevast::banking {

void register_banking_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::banking
