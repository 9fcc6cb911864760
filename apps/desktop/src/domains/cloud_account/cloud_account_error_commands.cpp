#include "domains/cloud_account/cloud_account_error_commands.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::cloud_account {

commands::CommandError to_failure(const CloudAccountError& error) {
  if (error.session_cause) {
    return commands::to_failure(*error.session_cause);
  }
  return commands::command_error(describe(error), error_code(error));
}

}  // namespace mirevast::cloud_account
