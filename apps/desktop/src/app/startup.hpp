#pragma once
// The start-up shared by every shell: logging, the data folder, the start-up jobs and the
// application state. A failure here ends the process with "Failed to setup app: <text>".

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/registry.hpp"
#include "domains/change_watch/change_watcher.hpp"
#include "domains/documents/document_reading.hpp"
#include "platform/audio.hpp"
#include "platform/consent_verifier.hpp"
#include "platform/secret_store.hpp"
#include "platform/speech_engine.hpp"
#include "platform/system_voices.hpp"
#include "platform/text_recognition.hpp"
#include "platform/transcriber.hpp"
#include "platform/url_opener.hpp"
#include "platform/wake_helper.hpp"
#include "runtime/app_state.hpp"
#include "runtime/events.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::app {

// Everything a running shell holds: the runtime, the command table and the state.
struct App {
  std::unique_ptr<runtime::TaskPool> tasks;
  commands::CommandRegistry registry;
  std::unique_ptr<runtime::AppState> state;
  // After the state, so that it stops before the state goes.
  std::unique_ptr<change_watch::ChangeWatcher> change_watcher;
  // Read in the background once the program runs (start_background_tasks).
  std::vector<documents::UnreadDocument> unread_documents;
};

// The platform layer's implementations the start-up puts into the state.
struct PlatformServices {
  std::shared_ptr<platform::SecretStore> secrets;
  std::shared_ptr<platform::UrlOpener> opener;
  std::shared_ptr<platform::ConsentVerifier> consent;
  std::shared_ptr<platform::TextRecogniser> recogniser;
  std::shared_ptr<platform::AudioHost> audio;
  platform::TranscriberLoader transcriber_loader;
  std::shared_ptr<platform::SystemVoices> system_voices;
  platform::SpeechEngineLauncher speech_launcher;
  platform::WakeHelperLauncher wake_launcher;
};

// Makes a run's platform services; called once, by the start-up.
using PlatformFactory = std::function<PlatformServices()>;

// The Linux platform layer: the session's Secret Service as the credential store, GIO's
// default handlers as the URL opener, no consent verifier present, Tesseract as the text
// recognition, the sound server through libpulse, pocketsphinx as the speech recognizer,
// espeak-ng as the system voices and the speech-synthesis and wake-word helpers beside the
// program.
PlatformServices linux_platform_services();

std::expected<std::unique_ptr<App>, std::string> setup_app_with(
    std::shared_ptr<runtime::EventSink> events, PlatformServices services);

// setup_app_with the services the factory makes.
std::expected<std::unique_ptr<App>, std::string> setup_app(
    std::shared_ptr<runtime::EventSink> events, const PlatformFactory& platform);

// The tasks that run for the whole life of a window or a server: the cloud change watcher, and
// the reading of the documents an earlier run left unread, which ends when the tasks stop.
// Called once per run, after setup_app; a single headless call starts none.
void start_background_tasks(App& app);

}  // namespace mirevast::app
