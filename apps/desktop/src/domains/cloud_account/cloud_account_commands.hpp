#pragma once
// The commands of the cloud account: its connection settings, the cloud session, and the
// account sign-in.

#include "commands/registry.hpp"

namespace mirevast::cloud_account {

void register_cloud_account_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::cloud_account
