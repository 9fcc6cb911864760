#pragma once
// The tool edge's half of WriteIntentError: the failure the agent's model reads for it, worded as
// the command edge words it for the front end; the money tools use it for the intent of their
// writes.

#include "domains/write_intents/write_intent_error.hpp"
#include "tools/tool_error.hpp"

namespace mirevast::write_intents {

tools::ToolError tool_error(const WriteIntentError& error);

}  // namespace mirevast::write_intents
