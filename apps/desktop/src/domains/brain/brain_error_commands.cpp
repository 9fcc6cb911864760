/*
 * Turns a graph error into the failure a command returns, first logging the detail in the two
 * cases where describe() leaves it out.
 */
#include "domains/brain/brain_error_commands.hpp"

#include "cloud/cloud_error.hpp"

namespace mirevast::brain {

commands::CommandError to_failure(const BrainGraphError& error) {
  const bool hidden_detail =
      error.kind == BrainGraphError::Kind::unreachable ||
      (error.kind == BrainGraphError::Kind::unexpected_response && !error.detail_shown);
  if (hidden_detail) {
    cloud::log_failure_detail(error.detail);
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::brain
