#pragma once
// The command edge's half of SourceError: the failure the front end shows for it. Domain code never
// builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/documents/source_error.hpp"

namespace mirevast::documents {

// The display text as the command's message, without a code.
commands::CommandError to_failure(const SourceError& error);

}  // namespace mirevast::documents
