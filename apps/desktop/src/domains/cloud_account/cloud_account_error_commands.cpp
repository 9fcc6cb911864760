#include "domains/cloud_account/cloud_account_error_commands.hpp"

#include "cloud/cloud_error.hpp"
#include "commands/to_failure.hpp"

namespace mirevast::cloud_account {

commands::CommandError to_failure(const CloudAccountError& error) {
  if (error.session_cause) {
    return commands::to_failure(*error.session_cause);
  }
  if (error.kind == CloudAccountError::Kind::unreachable ||
      error.kind == CloudAccountError::Kind::unexpected_response) {
    cloud::log_failure_detail(error.detail);
  }
  return commands::command_error(describe(error), error_code(error));
}

}  // namespace mirevast::cloud_account
