#include "domains/email/email_error_commands.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::email {

commands::CommandError to_failure(const EmailError& error) {
  if (error.kind == EmailError::Kind::credential_store) {
    return commands::credential_failure(error.detail);
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::email
