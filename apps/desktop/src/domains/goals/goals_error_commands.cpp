#include "domains/goals/goals_error_commands.hpp"

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/goals/goals_cloud.hpp"

namespace mirevast::goals {

namespace {

// The program's own finding about an answer (no goal matched, no row came back) tells the user
// what happened, in German; a peer's body stays in the log.
std::optional<std::string_view> own_finding_text(const cloud::CloudError& error) {
  if (error.kind != cloud::CloudError::Kind::unexpected_response) {
    return std::nullopt;
  }
  if (error.detail == kGoalNotFound) {
    return "Dieses Ziel gibt es in deiner Organisation nicht.";
  }
  if (error.detail == kMissingCreatedRow) {
    return "Der Dienst hat das angelegte Ziel nicht zurückgegeben.";
  }
  return std::nullopt;
}

commands::CommandError cloud_failure(const cloud::CloudError& error) {
  if (const auto finding = own_finding_text(error)) {
    return commands::command_error(
        fmt::format("Unerwartete Antwort vom Cloud-Dienst: {}", *finding));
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
