#pragma once
// The one record of long-lived objects every command and background task shares. Built once by
// the start-up; the parts that change after that sit behind a lock or an atomic.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "ai_diru/registry.hpp"
#include "logging/logging.hpp"
#include "platform/speech_engine.hpp"
#include "platform/transcriber.hpp"
#include "runtime/events.hpp"
#include "runtime/runtime_mode.hpp"
#include "runtime/seen_revisions.hpp"
#include "runtime/voice_runtime.hpp"
#include "runtime/voice_state.hpp"

namespace mirevast::platform {
class AudioHost;
class ConsentVerifier;
class SystemVoices;
class SecretStore;
class TextRecogniser;
class UrlOpener;
}  // namespace mirevast::platform
namespace mirevast::db {
class Pool;
}

namespace mirevast::runtime {

class TaskPool;

struct AppState {
  // Every storage function takes a connection from it for one statement or one transaction.
  std::shared_ptr<db::Pool> pool;
  std::filesystem::path data_dir;
  // The program's mode, which decides whether local business writes pass. A test that drives
  // those writes in process names the mode it exercises.
  RuntimeMode runtime_mode = built_runtime_mode();
  // Exactly "ollama", "openai" and "anthropic"; none is contacted at start-up.
  ai::ProviderRegistry providers;
  std::shared_ptr<std::atomic<bool>> minimize_to_tray = std::make_shared<std::atomic<bool>>(true);
  std::shared_ptr<EventSink> events;
  TaskPool* tasks = nullptr;
  // The operating system's credential store; every secret of the system lives there.
  std::shared_ptr<platform::SecretStore> secrets;
  // Opens addresses in the desktop's default programs; none where the shell has no desktop.
  std::shared_ptr<platform::UrlOpener> opener;
  // Asks the user's consent for an action; none where the shell has no platform layer.
  std::shared_ptr<platform::ConsentVerifier> consent;
  // Reads the text in pictures; none where the platform has no text recognition.
  std::shared_ptr<platform::TextRecogniser> recogniser;
  // The sound server's devices and streams.
  std::shared_ptr<platform::AudioHost> audio;
  // Makes the speech recognizer from the model file, once per run (voice_runtime.hpp keeps it).
  platform::TranscriberLoader transcriber_loader;
  // The operating system's speech voices; none where the platform has no speech synthesis.
  std::shared_ptr<platform::SystemVoices> system_voices;
  // Starts the local speech engine of a voice, once per voice and run (voice_runtime.hpp).
  platform::SpeechEngineLauncher speech_launcher;
  // The system's own voice service, from the build configuration; blank: this build has none.
  std::string voice_service_base;
  VoiceRuntime voice;
  // Shared with the voice threads; its lock is never held together with voice's.
  std::shared_ptr<VoiceStateCell> voice_dialog_state = std::make_shared<VoiceStateCell>();
  // Read and written by the change watcher alone.
  SeenRevisions seen_revisions;
  logging::LogGuard log_guard;
};

}  // namespace mirevast::runtime
