#pragma once
// The command that runs one chat turn, with the page's channel for what it streams, and the
// health check of the system's own API service.

#include "commands/registry.hpp"

namespace mirevast::chat {

void register_turn_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::chat
