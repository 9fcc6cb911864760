#pragma once
// The command edge's half of BankingError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/banking/banking_error.hpp"

namespace mirevast::banking {

// The user's German text; no banking error carries a code.
commands::CommandError to_failure(const BankingError& error);

}  // namespace mirevast::banking
