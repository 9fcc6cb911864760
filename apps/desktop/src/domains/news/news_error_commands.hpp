#pragma once
// The command edge's half of NewsError: the failure the front end shows for it. Domain code never
// builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/news/news_error.hpp"

namespace mirevast::news {

// The German text the user reads; nothing of it is English.
commands::CommandError to_failure(const NewsError& error);

}  // namespace mirevast::news
