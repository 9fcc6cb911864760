#pragma once
// The platform services the voice system alone uses, made by the platform layer and held by the
// voice service: sound, speech recognition, the system voices, the local speech engine and the
// wake-word helper. Each may be absent where the platform has none; the voice system then
// reports it as unavailable.

#include <memory>

#include "platform/speech_engine.hpp"
#include "platform/transcriber.hpp"
#include "platform/wake_helper.hpp"

namespace mirevast::platform {
class AudioHost;
class SystemVoices;
}  // namespace mirevast::platform

namespace mirevast::voice {

struct VoicePlatform {
  // The sound server's devices and streams.
  std::shared_ptr<platform::AudioHost> audio = {};
  // Makes the speech recognizer from the model file; the voice runtime keeps what it makes.
  platform::TranscriberLoader transcriber_loader = {};
  // The operating system's speech voices.
  std::shared_ptr<platform::SystemVoices> system_voices = {};
  // Starts the local speech engine of a voice; the voice runtime keeps what it starts.
  platform::SpeechEngineLauncher speech_launcher = {};
  // Starts the wake-word helper.
  platform::WakeHelperLauncher wake_launcher = {};
};

}  // namespace mirevast::voice
