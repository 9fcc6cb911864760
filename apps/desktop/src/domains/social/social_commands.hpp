#pragma once
// The social accounts' commands: connecting, refreshing and disconnecting the Instagram and
// TikTok accounts, the apps' credentials, the stored connections, and their cloud copy.

#include "commands/registry.hpp"

namespace mirevast::social {

void register_social_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::social
