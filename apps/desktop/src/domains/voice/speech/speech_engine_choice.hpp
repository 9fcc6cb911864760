#pragma once
// Which synthesizer speaks one answer, chosen from the assistant's voice: the four customer
// voices come from the voice service, or in a build without one from this PC's own voices
// (system_voice_slots.hpp); any other (none included) is spoken by the system's German male
// voice, else by the local voice, else by the voice service's "male_1". Each sentence is then
// synthesized with the chosen one; blocking engines run on the blocking pool.

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "domains/voice/voice_error.hpp"
#include "domains/voice/voice_service_client.hpp"
#include "platform/speech_engine.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

namespace engine_choices {
struct SystemVoice {
  std::string voice;  // the platform's id; empty: its German male voice
};
struct ServiceVoice {
  std::string voice_id;
  std::shared_ptr<const VoiceServiceAccess> access;
};
struct LocalEngine {
  std::shared_ptr<platform::SpeechEngine> engine;
};
}  // namespace engine_choices

using SpeechEngineChoice = std::variant<engine_choices::SystemVoice, engine_choices::ServiceVoice,
                                        engine_choices::LocalEngine>;

// Why nothing can speak that voice: system_voice_missing or nothing_speaks.
std::expected<SpeechEngineChoice, VoiceError> choose_synthesizer(runtime::AppState& state,
                                                                 std::string_view voice_id);

// One sentence, or why the synthesizer could not make it.
std::expected<platform::SpeechAudio, VoiceError> synthesize_sentence(
    runtime::AppState& state, const SpeechEngineChoice& choice, const std::string& sentence,
    float length_scale);

}  // namespace mirevast::voice
