#pragma once
// The command edge's half of CloudAccountError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::cloud_account {

// The user's German text.
commands::CommandError to_failure(const CloudAccountError& error);

}  // namespace mirevast::cloud_account
