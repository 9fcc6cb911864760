#pragma once
// The command edge's half of ResearchError: the failure the front end shows for it.

#include "commands/command_error.hpp"
#include "domains/research/research_error.hpp"

namespace mirevast::research {

commands::CommandError to_failure(const ResearchError& error);

}  // namespace mirevast::research
