#pragma once
// Marking a money write whose outcome is not known: when the backend could not be reached, the
// write may still have landed, and the code tells the front end to ask for the write's result
// by its operation id instead of releasing the intent.

#include "commands/command_error.hpp"

namespace mirevast::commands {

// The same message with the code "unconfirmed_write" (replacing any code) when it says the
// cloud was unreachable; any other error unchanged.
CommandError flag_unconfirmed_write(CommandError error);

}  // namespace mirevast::commands
