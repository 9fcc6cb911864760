#pragma once
// The commands on all of one account's local data: export_all_data, delete_local_account.

#include "commands/registry.hpp"

namespace mirevast::commands {

void register_account_data_commands(CommandRegistry& registry);

}  // namespace mirevast::commands
