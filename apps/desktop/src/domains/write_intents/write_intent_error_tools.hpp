#pragma once
// The tool edge's half of WriteIntentError: the failure the agent's model reads for it, worded as
// the command edge words it for the front end; the money tools use it for the intent of their
// writes, and answer a write that failed in its bracket with arm_failure.

#include <expected>
#include <variant>

#include "domains/write_intents/agent_intents.hpp"
#include "domains/write_intents/write_intent_error.hpp"
#include "tools/tool_error.hpp"
#include "tools/tool_operation.hpp"
#include "tools/tool_outcome.hpp"

namespace mirevast::write_intents {

tools::ToolError tool_error(const WriteIntentError& error);

// A bracketed write's failure as its arm answers it: a refusal before the write is the call's
// failed outcome; the write's own error is the body's failure, in its domain's `words`.
template <typename Error, typename Words>
tools::ArmResult arm_failure(const AgentWriteFailure<Error>& failure, Words&& words) {
  if (const auto* refusal = std::get_if<WriteRefusal>(&failure)) {
    return tools::failed_outcome(refusal->text);
  }
  return std::unexpected(tools::ToolError(words(std::get<Error>(failure))));
}

}  // namespace mirevast::write_intents
