#pragma once
// The brain page's commands over the hosted graph. Each begins with the brain prologue: nobody
// signed in answers a neutral value without a request (null for a read, false for a write).

#include "commands/registry.hpp"

namespace mirevast::brain {

void register_brain_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::brain
