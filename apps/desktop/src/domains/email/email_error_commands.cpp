/*
 * Logs and words an EmailError for the front end, except that credential store failures go to the
 * shared handler, which receives the store's own failure kind.
 */
#include "domains/email/email_error_commands.hpp"

#include "cloud/cloud_error.hpp"
#include "commands/to_failure.hpp"

namespace mirevast::email {

commands::CommandError to_failure(const EmailError& error) {
  if (error.kind == EmailError::Kind::credential_store) {
    return commands::credential_failure(error.store, error.detail);
  }
  if (error.kind != EmailError::Kind::service) {
    cloud::log_failure_detail(error.detail);
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::email
