/*
 * Builds the tool failure from the command edge's message and code, with describe's English line
 * as third part.
 */
#include "domains/payouts/payouts_error_tools.hpp"

#include "domains/payouts/payouts_error_commands.hpp"

namespace mirevast::payouts {

tools::ToolError tool_error(const PayoutsError& error) {
  commands::CommandError failure = to_failure(error);
  return {std::move(failure.message), std::move(failure.code), describe(error)};
}

}  // namespace mirevast::payouts
