#include "domains/voice/voice_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

// The front end's live-voice mode talks to the voice service itself; its stages reach the log
// through here.
commands::Outcome log_voice_diagnostic(commands::Call& call) {
  MIREVAST_TRY(auto stage, commands::required_text(call, "stage"));
  MIREVAST_TRY(auto detail, commands::required_text(call, "detail"));
  logging::info("mirevast::voice::live", "live voice",
                {{"stage", std::move(stage)}, {"detail", std::move(detail)}});
  return Json(nullptr);
}

}  // namespace

void register_voice_commands(commands::CommandRegistry& registry) {
  registry.add({"log_voice_diagnostic", commands::Kind::sync, commands::Subsystem::core, false,
                log_voice_diagnostic});
}

}  // namespace mirevast::voice
