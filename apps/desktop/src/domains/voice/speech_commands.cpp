/*
 * Registers the two speech output commands and adapts each call to the speech functions: arguments
 * are unpacked first, then the application state is fetched, and success answers with JSON null.
 */
#include "domains/voice/speech_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/voice/speech/speech_output.hpp"
#include "domains/voice/voice_error_commands.hpp"
#include "domains/voice/voice_service.hpp"

namespace mirevast::voice {

namespace {

commands::Outcome speak_text_command(commands::Call& call) {
  // Each step runs only if the one before succeeded, so a missing text or channel ends the command
  // before any speech starts.
  MIREVAST_TRY(const std::string text, commands::required_text(call, "text"));
  MIREVAST_TRY(auto channel, commands::required_channel(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The channel is handed over here and must not be used afterwards.
  MIREVAST_TRY(speak_text(*state, text, std::move(channel)));
  return Json(nullptr);
}

commands::Outcome stop_speaking_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  stop_speaking(voice_runtime(*state));
  return Json(nullptr);
}

}  // namespace

void register_speech_commands(commands::CommandRegistry& registry) {
  registry.add(
      {"speak_text", commands::Kind::async, commands::Subsystem::voice, true, speak_text_command});
  registry.add({"stop_speaking", commands::Kind::sync, commands::Subsystem::core, false,
                stop_speaking_command});
}

}  // namespace mirevast::voice
