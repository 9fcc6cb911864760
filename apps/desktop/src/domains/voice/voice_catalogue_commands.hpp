#pragma once
// The voice choice of the settings: how far each customer voice is set up, and a sample spoken
// by the system's German voice at a chosen speed.

#include "commands/registry.hpp"

namespace mirevast::voice {

void register_voice_catalogue_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::voice
