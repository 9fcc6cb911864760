#pragma once
// The cloud session's commands: sign in, sign up, sign out, whether a session exists, and the
// session's access token for the voice service.

#include "commands/registry.hpp"

namespace mirevast::cloud_account {

void register_cloud_session_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::cloud_account
