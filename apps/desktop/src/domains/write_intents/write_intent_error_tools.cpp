/*
 * Builds the tool failure from the command edge's message and code and adds the log wording as
 * third field.
 */
#include "domains/write_intents/write_intent_error_tools.hpp"

#include "domains/write_intents/write_intent_error_commands.hpp"

namespace mirevast::write_intents {

tools::ToolError tool_error(const WriteIntentError& error) {
  commands::CommandError failure = to_failure(error);
  return {std::move(failure.message), std::move(failure.code), describe(error)};
}

}  // namespace mirevast::write_intents
