#pragma once
// The voice commands of the front end.

#include "commands/registry.hpp"

namespace mirevast::voice {

void register_voice_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::voice
