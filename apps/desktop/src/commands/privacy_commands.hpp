#pragma once
// The privacy commands of the local data: unattributed_data_status.

#include "commands/registry.hpp"

namespace mirevast::commands {

void register_privacy_commands(CommandRegistry& registry);

}  // namespace mirevast::commands
