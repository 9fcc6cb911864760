#pragma once
// The local networking commands of the Networking page: leads, outreach templates with their
// preview and the account's default template, and outreach messages.

#include "commands/registry.hpp"

namespace mirevast::networking {

void register_networking_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::networking
