#pragma once
// The speech output commands of the front end: speak_text with its channel and stop_speaking.

#include "commands/registry.hpp"

namespace mirevast::voice {

void register_speech_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::voice
