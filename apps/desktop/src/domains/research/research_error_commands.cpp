#include "domains/research/research_error_commands.hpp"

namespace mirevast::research {

commands::CommandError to_failure(const ResearchError& error) {
  return commands::command_error(describe(error));
}

}  // namespace mirevast::research
