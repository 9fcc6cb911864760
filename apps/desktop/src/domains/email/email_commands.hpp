#pragma once
// The e-mail command of the front end: one test message, through the hosted e-mail function
// while the cloud is on, else directly through the e-mail service with the user's own key.

#include "commands/registry.hpp"

namespace mirevast::email {

void register_email_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::email
