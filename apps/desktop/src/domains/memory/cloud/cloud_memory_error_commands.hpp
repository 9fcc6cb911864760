#pragma once
// The command edge's half of CloudMemoryError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"

namespace mirevast::memory {

// The German text, without a code.
commands::CommandError to_failure(const CloudMemoryError& error);

}  // namespace mirevast::memory
