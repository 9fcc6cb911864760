#pragma once
// The audio devices the settings offer, by the names the voice system finds them by again.

#include "commands/registry.hpp"

namespace mirevast::voice {

void register_audio_device_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::voice
