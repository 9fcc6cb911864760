#pragma once
// The command edge's half of EmailError: the failure the front end shows for it.

#include "commands/command_error.hpp"
#include "domains/email/email_error.hpp"

namespace mirevast::email {

commands::CommandError to_failure(const EmailError& error);

}  // namespace mirevast::email
