#pragma once
// The command edge's half of InvoicingError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::invoicing {

// The user's German text; "intent_mismatch" for a payment mismatch, "write_refused" for a
// marked refusal that carries no code of its own, "unconfirmed_write" for a money write that
// could not reach the backend.
commands::CommandError to_failure(const InvoicingError& error);

}  // namespace mirevast::invoicing
