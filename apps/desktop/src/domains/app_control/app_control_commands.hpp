#pragma once
// The front end's commands of app control: the released-programs list, the onboarding
// question, the catalogue's paths, the user's decisions, the audit and the browsers, and with
// them the commands that act on the device.

#include "commands/registry.hpp"

namespace mirevast::app_control {

void register_app_control_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::app_control
