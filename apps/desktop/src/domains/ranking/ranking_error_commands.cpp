#include "domains/ranking/ranking_error_commands.hpp"

namespace mirevast::ranking {

commands::CommandError to_failure(const RankingError& error) {
  return commands::command_error(describe(error));
}

}  // namespace mirevast::ranking
