#include "domains/networking/networking_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"

namespace mirevast::networking {

commands::CommandError to_failure(const NetworkingError& error) {
  switch (error.kind) {
    case NetworkingError::Kind::account:
      return account::to_failure(*error.account_cause);
    case NetworkingError::Kind::cloud:
      return commands::to_failure(*error.cloud_cause);
    case NetworkingError::Kind::database:
      return commands::database_failure(error.detail);
    default:
      return commands::command_error(std::string(user_text(error.kind)));
  }
}

}  // namespace mirevast::networking
