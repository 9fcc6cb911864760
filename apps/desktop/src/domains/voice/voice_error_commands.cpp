#include "domains/voice/voice_error_commands.hpp"

namespace mirevast::voice {

commands::CommandError to_failure(const ListeningError& error) {
  return commands::command_error(user_text(error));
}

commands::CommandError to_failure(const SpeechOutputError& error) {
  return commands::command_error(error.message);
}

}  // namespace mirevast::voice
