#pragma once
// The command edge's half of CodingError: the failure the front end shows for it. Domain code
// never builds one; the coding commands include this.

#include "commands/command_error.hpp"
#include "domains/coding/coding_error.hpp"

namespace mirevast::coding {

// The user's German text, no code; an account failure keeps the account's own text and code.
commands::CommandError to_failure(const CodingError& error);

}  // namespace mirevast::coding
