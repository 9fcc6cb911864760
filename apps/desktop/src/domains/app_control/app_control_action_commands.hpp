#pragma once
// The front end's commands that act on the device: one per kind of request, the test of a
// released program, and the shell. Each reads its arguments by their JSON type only and hands
// the request to the guarded road.

#include "commands/registry.hpp"

namespace mirevast::app_control {

void register_app_control_action_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::app_control
