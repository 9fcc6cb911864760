#pragma once
// The command edge's half of VoiceError: the failure the front end shows for it, its user text,
// the same words a listening turn sends on its channel.

#include "commands/command_error.hpp"
#include "domains/voice/voice_error.hpp"

namespace mirevast::voice {

commands::CommandError to_failure(const VoiceError& error);

}  // namespace mirevast::voice
