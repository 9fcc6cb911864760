/*
 * Logs a research error's detail and hands the front end the text describe chooses.
 */
#include "domains/research/research_error_commands.hpp"

#include "cloud/cloud_error.hpp"

namespace mirevast::research {

commands::CommandError to_failure(const ResearchError& error) {
  cloud::log_failure_detail(error.detail);
  return commands::command_error(describe(error));
}

}  // namespace mirevast::research
