#pragma once
// Biometric confirmation: whether the platform can ask the user's consent, and asking it. Both
// answer a status word and never fail because of the platform.

#include "commands/registry.hpp"

namespace mirevast::settings {

void register_biometric_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::settings
