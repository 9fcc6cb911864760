#pragma once
// The command edge's half of AgentError: the failure the front end shows for it, and the text
// a failed tool call reports to the model.

#include "assistant/agent/agent_error.hpp"
#include "commands/command_error.hpp"

namespace mirevast::agent {

// The user's German text; a failure underneath is logged and answered with its shared text.
commands::CommandError to_failure(const AgentError& error);

}  // namespace mirevast::agent
