#pragma once
// The command edge's half of RankingError: the failure the front end shows for it.

#include "commands/command_error.hpp"
#include "domains/ranking/ranking_error.hpp"

namespace mirevast::ranking {

commands::CommandError to_failure(const RankingError& error);

}  // namespace mirevast::ranking
