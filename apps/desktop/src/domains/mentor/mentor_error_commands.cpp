/*
 * Picks the command failure by the mentor error's kind, handing causes to their own converters.
 */
#include "domains/mentor/mentor_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"

namespace mirevast::mentor {

commands::CommandError to_failure(const MentorError& error) {
  switch (error.kind) {
    case MentorError::Kind::account:
      // The cause is dereferenced unchecked, so errors of this kind must come from the overload
      // that takes the cause.
      return account::to_failure(*error.account_cause);
    case MentorError::Kind::cloud:
      return commands::to_failure(*error.cloud_cause);
    case MentorError::Kind::database:
      return commands::database_failure(error.detail);
    default:
      return commands::command_error(user_text(error));
  }
}

}  // namespace mirevast::mentor
