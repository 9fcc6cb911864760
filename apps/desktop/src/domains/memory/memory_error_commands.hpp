#pragma once
// The command edge's half of MemoryError: the failure the front end shows for it. Domain code never
// builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/memory/memory_error.hpp"

namespace mirevast::memory {

// The user's German text; a database failure is logged and answers the shared database text.
commands::CommandError to_failure(const MemoryError& error);

}  // namespace mirevast::memory
