#include "domains/goals/goals_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"

namespace mirevast::goals {

commands::CommandError to_failure(const GoalsError& error) {
  switch (error.kind) {
    case GoalsError::Kind::account:
      return account::to_failure(*error.account_cause);
    case GoalsError::Kind::cloud:
      return commands::to_failure(*error.cloud_cause);
    case GoalsError::Kind::database:
      return commands::database_failure(error.detail);
    default:
      return commands::command_error(user_text(error));
  }
}

}  // namespace mirevast::goals
