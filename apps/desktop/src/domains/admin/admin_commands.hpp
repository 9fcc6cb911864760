#pragma once
// The administration console's commands: the operator check, the member overview and lists,
// the five actions on a member's account, the audit trail and its export. Every one but the
// check forwards one action through run_admin_action and answers the function's JSON unchanged.

#include "commands/registry.hpp"

namespace mirevast::admin {

void register_admin_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::admin
