#pragma once
// The command edge's half of NetworkingError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/networking/networking_error.hpp"

namespace mirevast::networking {

// The user's German text; a database failure is logged and answered with the shared text.
commands::CommandError to_failure(const NetworkingError& error);

}  // namespace mirevast::networking
