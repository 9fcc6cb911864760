#include "domains/admin/admin_error_commands.hpp"

#include "cloud/cloud_error.hpp"
#include "commands/to_failure.hpp"

namespace mirevast::admin {

commands::CommandError to_failure(const AdminError& error) {
  if (error.kind == AdminError::Kind::database) {
    return commands::database_failure(error.detail);
  }
  if (error.kind == AdminError::Kind::session && error.session_cause) {
    return commands::to_failure(*error.session_cause);
  }
  if (error.kind == AdminError::Kind::unexpected_response ||
      error.kind == AdminError::Kind::unreachable) {
    cloud::log_failure_detail(error.detail);
  }
  std::string message = describe(error);
  if (!error.reference.empty()) {
    message += " (MV-" + error.reference + ")";
  }
  return commands::command_error(std::move(message));
}

}  // namespace mirevast::admin
