#pragma once
// The command edge's half of SocialError: the failure the front end shows for it, always
// without a code. Domain code never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/social/social_error.hpp"

namespace mirevast::social {

commands::CommandError to_failure(const SocialError& error);

}  // namespace mirevast::social
