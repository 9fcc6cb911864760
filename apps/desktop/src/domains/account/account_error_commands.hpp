#pragma once
// The command edge's half of AccountError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/account/account_error.hpp"

namespace mirevast::account {

// The user's German text for each kind; a failure underneath is logged and given its shared text.
commands::CommandError to_failure(const AccountError& error);

}  // namespace mirevast::account
