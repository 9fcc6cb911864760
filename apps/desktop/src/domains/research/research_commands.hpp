#pragma once
// The research commands of the front end: a web search, whether research is available and by
// which route, and a connection test. Cloud mode picks the hosted function with the signed-in
// session; without it the system's own API service is asked.

#include "commands/registry.hpp"

namespace mirevast::research {

void register_research_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::research
