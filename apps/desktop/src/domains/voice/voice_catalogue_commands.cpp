#include "domains/voice/voice_catalogue_commands.hpp"

#include "base/base64.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/voice/blocking_work.hpp"
#include "domains/voice/speech/length_scale.hpp"
#include "domains/voice/voice_readiness.hpp"
#include "platform/system_voices.hpp"

namespace mirevast::voice {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;

commands::Outcome list_customer_voices(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  return voice_readiness(voice_service_access(*state));
}

// The WAV file as Base64; the synthesis' own German text when it fails.
commands::Outcome preview_local_voice(commands::Call& call) {
  using Wav = std::expected<std::string, platform::VoiceError>;
  MIREVAST_TRY(const std::string text, commands::required_text(call, "text"));
  MIREVAST_TRY(const float speed, commands::required_float(call, "speed"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  if (!state->platform.system_voices) {
    return std::unexpected(commands::command_error(std::string(platform::kNoGermanMaleVoice)));
  }
  const Wav wav = wait_on_blocking_pool(
      *state,
      [voices = state->platform.system_voices, text, scale = length_scale_for(speed)] {
        return voices->synthesize(text, scale);
      },
      [](std::string failure) -> Wav {
        return std::unexpected(platform::synthesis_failure(std::move(failure)));
      });
  if (!wav) {
    return std::unexpected(commands::command_error(wav.error().detail));
  }
  return Json(base::base64_encode(*wav));
}

}  // namespace

void register_voice_catalogue_commands(commands::CommandRegistry& registry) {
  registry.add(
      {"list_customer_voices", commands::Kind::async_no_data, kOwner, false, list_customer_voices});
  registry.add({"preview_local_voice", commands::Kind::async, kOwner, false, preview_local_voice});
}

}  // namespace mirevast::voice
