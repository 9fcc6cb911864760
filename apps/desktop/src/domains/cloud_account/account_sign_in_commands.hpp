#pragma once
// The account commands of the sign-in screen: sign in, register, and ask for a password-reset
// mail. Their failures carry a code beside the German text, by which the front end picks its
// screen.

#include "commands/registry.hpp"

namespace mirevast::cloud_account {

void register_account_sign_in_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::cloud_account
