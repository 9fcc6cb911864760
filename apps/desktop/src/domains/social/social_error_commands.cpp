#include "domains/social/social_error_commands.hpp"

#include "commands/command.hpp"
#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/settings/settings_error_commands.hpp"

namespace mirevast::social {

commands::CommandError to_failure(const SocialError& error) {
  switch (error.kind) {
    case ErrorKind::account:
      return account::to_failure(*error.account_cause);
    case ErrorKind::settings:
      return settings::to_failure(*error.settings_cause);
    case ErrorKind::credentials:
      return commands::to_failure(*error.credential_cause);
    case ErrorKind::database:
      return commands::database_failure(error.detail);
    case ErrorKind::cloud:
      return commands::to_failure(*error.cloud_cause);
    default:
      break;
  }
  return commands::command_error(user_text(error));
}

}  // namespace mirevast::social
