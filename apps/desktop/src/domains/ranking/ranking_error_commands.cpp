/*
 * Logs the error's detail here and passes only the text from describe to the front end.
 */
#include "domains/ranking/ranking_error_commands.hpp"

#include "cloud/cloud_error.hpp"

namespace mirevast::ranking {

commands::CommandError to_failure(const RankingError& error) {
  cloud::log_failure_detail(error.detail);
  return commands::command_error(describe(error));
}

}  // namespace mirevast::ranking
