/*
 * Routes a database failure through commands::database_failure with its detail and wraps the user
 * text of the other kinds.
 */
#include "domains/app_control/app_control_error_commands.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::app_control {

commands::CommandError to_failure(const AppControlError& error) {
  if (error.kind == AppControlError::Kind::database) {
    return commands::database_failure(error.detail);
  }
  return commands::command_error(user_text(error));
}

}  // namespace mirevast::app_control
