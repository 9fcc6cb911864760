/*
 * Picks the synthesizer for one answer, then runs it for each sentence. choose_synthesizer returns
 * a variant, and the alternative it holds decides which path synthesize_sentence takes, so one
 * choice serves a whole answer. Work on the system and local engines goes through
 * wait_on_blocking_pool, while the voice service is called directly. The last argument of each
 * pool call turns a text into that call's own result type.
 */
#include "domains/voice/speech/speech_engine_choice.hpp"

#include "domains/settings/ai_identity.hpp"
#include "domains/voice/blocking_work.hpp"
#include "domains/voice/capture/wav_decode.hpp"
#include "domains/voice/local_voice.hpp"
#include "domains/voice/system_voice_slots.hpp"
#include "domains/voice/voice_service.hpp"
#include "platform/system_voices.hpp"

namespace mirevast::voice {

namespace {

namespace c = engine_choices;
using Synthesized = std::expected<platform::SpeechAudio, VoiceError>;
using Engine = std::expected<std::shared_ptr<platform::SpeechEngine>, VoiceError>;

constexpr std::string_view kFallbackServiceVoice = "male_1";

// The access data is read once, when the choice is made; the sentences then share it through the
// pointer.
c::ServiceVoice service_voice(runtime::AppState& state, std::string_view voice_id) {
  return {std::string(voice_id),
          std::make_shared<const VoiceServiceAccess>(voice_service_access(state))};
}

// No platform voices, a search without a hit and a failure text from the pool all count as absent,
// and choose_synthesizer moves on to the local engine.
bool system_voice_present(runtime::AppState& state) {
  std::shared_ptr<platform::SystemVoices> voices = voice_platform(state).system_voices;
  if (!voices) {
    return false;
  }
  return wait_on_blocking_pool(
      state, [voices = std::move(voices)] { return voices->find_german_male_voice().has_value(); },
      [](const std::string&) { return false; });
}

Engine default_local_engine(runtime::AppState& state) {
  // The first use starts the helper and waits for its "ready".
  return wait_on_blocking_pool(
      state, [&state] { return use_default_local_voice(state); },
      [](std::string text) -> Engine {
        return std::unexpected(VoiceError{VoiceError::Kind::local_voice_unloaded, std::move(text)});
      });
}

Synthesized failed(std::string text) {
  return std::unexpected(VoiceError{VoiceError::Kind::synthesis, std::move(text)});
}

}  // namespace

std::expected<SpeechEngineChoice, VoiceError> choose_synthesizer(runtime::AppState& state,
                                                                 std::string_view voice_id) {
  const bool service = voice_service_configured(state.service<VoiceService>().service_base);
  // A customer voice is not swapped for another: without a service, a missing system voice ends in
  // system_voice_missing and the fallbacks below are not tried.
  if (settings::is_identity_voice(voice_id)) {
    if (service) {
      return service_voice(state, voice_id);
    }
    if (auto voice = system_voice_on_pool(state, voice_id)) {
      return c::SystemVoice{std::move(*voice)};
    }
    return std::unexpected(VoiceError{VoiceError::Kind::system_voice_missing});
  }
  if (system_voice_present(state)) {
    return c::SystemVoice{};
  }
  // Asked only after the system voice, because this step may have to start the helper. Its error
  // is dropped: the caller gets the service voice or nothing_speaks instead.
  if (auto engine = default_local_engine(state)) {
    return c::LocalEngine{std::move(*engine)};
  }
  if (service) {
    return service_voice(state, kFallbackServiceVoice);
  }
  return std::unexpected(VoiceError{VoiceError::Kind::nothing_speaks});
}

std::expected<platform::SpeechAudio, VoiceError> synthesize_sentence(
    runtime::AppState& state, const SpeechEngineChoice& choice, const std::string& sentence,
    float length_scale) {
  if (const auto* system = std::get_if<c::SystemVoice>(&choice)) {
    // The work owns copies of the pointer, the voice id and the sentence, so it does not lean on
    // the caller's references while it runs on the pool.
    return wait_on_blocking_pool(
        state,
        [voices = voice_platform(state).system_voices, voice = system->voice, sentence,
         length_scale]() -> Synthesized {
          auto wav = voices->synthesize(sentence, length_scale, nullptr, voice);
          if (!wav) {
            return failed(wav.error().detail);
          }
          // The system voice delivers WAV data, which has to be decoded to match the SpeechAudio
          // that the other two paths return.
          return decode_wav(*wav);
        },
        failed);
  }
  if (const auto* local = std::get_if<c::LocalEngine>(&choice)) {
    return wait_on_blocking_pool(
        state,
        [engine = local->engine, sentence, length_scale]() -> Synthesized {
          auto audio = engine->synthesize(sentence, length_scale);
          if (!audio) {
            return failed(platform::describe(audio.error()));
          }
          return std::move(*audio);
        },
        failed);
  }
  // The two other alternatives have returned above, so this one is left. The length scale is not
  // passed on here.
  const auto& remote = std::get<c::ServiceVoice>(choice);
  return synthesize_with_voice_service(*remote.access, sentence, remote.voice_id);
}

}  // namespace mirevast::voice
