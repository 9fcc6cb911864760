#pragma once
// The shop-customer sign-in's commands: by password, in the system browser (start, then
// completion with the ticket the return link brought), and the hosted side's status.

#include "commands/registry.hpp"

namespace mirevast::shop_sign_in {

void register_shop_sign_in_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::shop_sign_in
