#include "domains/goals/goals_error_commands.hpp"

#include <fmt/format.h>

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/goals/goals_cloud.hpp"

namespace mirevast::goals {

namespace {

// The program's own finding about an answer (no goal matched, no row came back) tells the user
// what happened; only a peer's body stays in the log.
bool is_own_finding(const cloud::CloudError& error) {
  return error.kind == cloud::CloudError::Kind::unexpected_response &&
         (error.detail == kGoalNotFound || error.detail == kMissingCreatedRow);
}

commands::CommandError cloud_failure(const cloud::CloudError& error) {
  if (is_own_finding(error)) {
    return commands::command_error(
        fmt::format("Unerwartete Antwort vom Cloud-Dienst: {}", error.detail));
  }
  return commands::to_failure(error);
}

}  // namespace

commands::CommandError to_failure(const GoalsError& error) {
  switch (error.kind) {
    case GoalsError::Kind::account:
      return account::to_failure(*error.account_cause);
    case GoalsError::Kind::cloud:
      return cloud_failure(*error.cloud_cause);
    case GoalsError::Kind::database:
      return commands::database_failure(error.detail);
    default:
      return commands::command_error(user_text(error));
  }
}

}  // namespace mirevast::goals
