#pragma once
// Reading and saving the assistant identity: the local copy always, the signed-in account's
// cloud row when there is one. Only the local database can make either command fail.

#include "commands/registry.hpp"

namespace mirevast::settings {

void register_ai_identity_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::settings
