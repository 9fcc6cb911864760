#pragma once
// The settings page's commands for the voice system's three sections: voice input, speech
// output and the wake word. Saving only stores; the voice system reads a section again when it
// next needs it.

#include "commands/registry.hpp"

namespace mirevast::voice {

void register_voice_settings_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::voice
