#pragma once
// The command edge's half of MentorError: the failure the front end and the agent show for it.

#include "commands/command_error.hpp"
#include "domains/mentor/mentor_error.hpp"

namespace mirevast::mentor {

// The user's German text; a database failure is logged and answered with the shared text, a
// decision store's refusal is answered with its own text and no log line.
commands::CommandError to_failure(const MentorError& error);

}  // namespace mirevast::mentor
