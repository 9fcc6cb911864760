#pragma once
// The command edge's half of PayoutsError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/payouts/payouts_error.hpp"

namespace mirevast::payouts {

// The user's German text; "write_refused" for a marked refusal that carries no code of its
// own, "unconfirmed_write" for a create whose answer was lost.
commands::CommandError to_failure(const PayoutsError& error);

}  // namespace mirevast::payouts
