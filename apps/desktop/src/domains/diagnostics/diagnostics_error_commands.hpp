#pragma once
// The command edge's half of DiagnosticsError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/diagnostics/diagnostics_error.hpp"

namespace mirevast::diagnostics {

// The user's German text.
commands::CommandError to_failure(const DiagnosticsError& error);

}  // namespace mirevast::diagnostics
