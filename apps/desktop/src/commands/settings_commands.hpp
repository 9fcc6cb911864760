#pragma once
// The settings page's commands for the general and the provider section.

#include "commands/registry.hpp"

namespace mirevast::commands {

void register_settings_commands(CommandRegistry& registry);

}  // namespace mirevast::commands
