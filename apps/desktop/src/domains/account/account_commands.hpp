#pragma once
// The commands on one account's local data: exporting it, deleting it, and the status of rows
// that belong to no account.

#include "commands/registry.hpp"

namespace mirevast::account {

void register_account_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::account
