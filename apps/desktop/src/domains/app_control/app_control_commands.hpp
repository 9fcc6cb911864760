#pragma once
// The front end's commands of app control that exist so far: the released-programs list, the
// onboarding question, the catalogue's paths, the user's decisions, the audit and the
// browsers.

#include "commands/registry.hpp"

namespace mirevast::app_control {

void register_app_control_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::app_control
