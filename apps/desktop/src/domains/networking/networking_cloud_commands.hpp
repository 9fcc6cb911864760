#pragma once
// The cloud twins of the networking commands: leads, templates and messages of the signed-in
// account's organisation at the hosted backend. Registered with the device's commands.

#include "commands/registry.hpp"

namespace mirevast::networking {

void register_networking_cloud_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::networking
