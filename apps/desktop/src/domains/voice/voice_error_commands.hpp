#pragma once
// The command edge's half of the voice errors: the failure the front end shows for each. Their
// texts are the user's already, the same words the turn sends on its channel.

#include "commands/command_error.hpp"
#include "domains/voice/listening_error.hpp"
#include "domains/voice/speech_output.hpp"

namespace mirevast::voice {

commands::CommandError to_failure(const ListeningError& error);
commands::CommandError to_failure(const SpeechOutputError& error);

}  // namespace mirevast::voice
