#pragma once
// The news commands of the front end.

#include "commands/registry.hpp"

namespace mirevast::news {

void register_news_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::news
