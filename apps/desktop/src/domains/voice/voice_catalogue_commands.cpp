#include "domains/voice/voice_catalogue_commands.hpp"

#include "base/base64.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "commands/args.hpp"
#include "domains/voice/blocking_work.hpp"
#include "domains/voice/speech/length_scale.hpp"
#include "domains/voice/system_voice_slots.hpp"
#include "domains/voice/voice_error_commands.hpp"
#include "domains/voice/voice_readiness.hpp"
#include "domains/voice/voice_service.hpp"
#include "platform/system_voices.hpp"

namespace mirevast::voice {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;

// A preview speaks a greeting: a bound keeps one call from holding the synthesizer, which
// speaks one text at a time, for minutes.
constexpr std::size_t kMostPreviewCharacters = 1'000;
constexpr std::string_view kPreviewTooLong =
    "Der Vorschautext ist zu lang: höchstens 1.000 Zeichen.";
// The pace the voice can be heard at: the synthesizer's rates lie between these.
constexpr float kSlowestPreview = 0.1F;
constexpr float kFastestPreview = 10.0F;
constexpr std::string_view kPreviewSpeedOutside =
    "Die Sprechgeschwindigkeit muss zwischen 0,1 und 10 liegen.";

commands::Outcome list_customer_voices(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  return voice_readiness(voice_service_access(*state), [state](std::string_view voice_id) {
    return system_voice_on_pool(*state, voice_id).has_value();
  });
}

// The WAV file as Base64; the synthesis' own German text when it fails. The synthesis stops
// when the caller has gone. With "voiceId" one of the four voices as this PC renders it, else
// the German male voice.
commands::Outcome preview_local_voice(commands::Call& call) {
  using Wav = std::expected<std::string, platform::VoiceError>;
  MIREVAST_TRY(const std::string text, commands::required_text(call, "text"));
  MIREVAST_TRY(const float speed, commands::required_float(call, "speed"));
  MIREVAST_TRY(const auto voice_id, commands::optional_text(call, "voiceId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  if (base::utf8_length(text) > kMostPreviewCharacters) {
    return std::unexpected(commands::command_error(std::string(kPreviewTooLong)));
  }
  if (!(speed >= kSlowestPreview && speed <= kFastestPreview)) {
    return std::unexpected(commands::command_error(std::string(kPreviewSpeedOutside)));
  }
  std::shared_ptr<platform::SystemVoices> voices = voice_platform(*state).system_voices;
  if (!voices) {
    return std::unexpected(commands::command_error(std::string(platform::kNoGermanMaleVoice)));
  }
  std::string voice;
  if (voice_id) {
    auto here = system_voice_on_pool(*state, *voice_id);
    if (!here) {
      return std::unexpected(to_failure(VoiceError{VoiceError::Kind::system_voice_missing}));
    }
    voice = std::move(*here);
  }
  const Wav wav = wait_on_blocking_pool(
      *state,
      [voices = std::move(voices), text, voice, scale = length_scale_for(speed),
       gone = call.caller_gone] { return voices->synthesize(text, scale, gone.get(), voice); },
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
