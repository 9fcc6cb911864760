/*
 * Wraps a voice error's German user text as a command error.
 */
#include "domains/voice/voice_error_commands.hpp"

namespace mirevast::voice {

commands::CommandError to_failure(const VoiceError& error) {
  return commands::command_error(user_text(error));
}

}  // namespace mirevast::voice
