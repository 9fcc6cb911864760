/*
 * Builds a ToolError whose message and code come from to_failure and whose last part comes from
 * describe.
 */
#include "domains/account/account_error_tools.hpp"

#include "domains/account/account_error_commands.hpp"

namespace mirevast::account {

tools::ToolError tool_error(const AccountError& error) {
  commands::CommandError failure = to_failure(error);
  return {std::move(failure.message), std::move(failure.code), describe(error)};
}

}  // namespace mirevast::account
