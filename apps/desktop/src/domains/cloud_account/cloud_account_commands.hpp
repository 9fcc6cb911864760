#pragma once
// The commands of the cloud connection: its settings.

#include "commands/registry.hpp"

namespace mirevast::cloud_account {

void register_cloud_account_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::cloud_account
