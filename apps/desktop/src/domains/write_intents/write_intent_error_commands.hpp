#pragma once
// The command edge's half of WriteIntentError: the failure the front end shows for it. Domain
// code never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/write_intents/write_intent_error.hpp"

namespace mirevast::write_intents {

// The user's German text; a refusal of the guard keeps a code of its cause and else gets
// "write_refused".
commands::CommandError to_failure(const WriteIntentError& error);

}  // namespace mirevast::write_intents
