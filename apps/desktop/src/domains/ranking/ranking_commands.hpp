#pragma once
// The ranking commands of the front end: the board's figures, one page of it, the account's own
// placement, and saving its ranking profile. Every value goes to the service unchanged; each
// command needs a signed-in session and sends nothing without one.

#include "commands/registry.hpp"

namespace mirevast::ranking {

void register_ranking_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::ranking
