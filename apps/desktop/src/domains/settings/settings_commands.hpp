#pragma once
// The settings page's commands for the general and the provider section.

#include "commands/registry.hpp"

namespace mirevast::settings {

void register_settings_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::settings
