#pragma once
// The command edge's half of BrainGraphError: the failure the front end shows for it, with the
// backend's or the transport's words sent to the log rather than to the user.

#include "commands/command_error.hpp"
#include "domains/brain/brain_error.hpp"

namespace mirevast::brain {

commands::CommandError to_failure(const BrainGraphError& error);

}  // namespace mirevast::brain
