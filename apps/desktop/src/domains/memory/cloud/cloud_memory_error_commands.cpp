/*
 * Turns a cloud error into the failure shown, first logging the detail that describe leaves out
 * for unreachable and unexpected errors.
 */
#include "domains/memory/cloud/cloud_memory_error_commands.hpp"

#include "cloud/cloud_error.hpp"

namespace mirevast::memory {

commands::CommandError to_failure(const CloudMemoryError& error) {
  if (error.kind == CloudMemoryError::Kind::unreachable ||
      error.kind == CloudMemoryError::Kind::unexpected) {
    cloud::log_failure_detail(error.detail);
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::memory
