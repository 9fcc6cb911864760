#pragma once
// The start-up shared by every shell: logging, the data folder, the start-up jobs and the
// application state. A failure here ends the process: the log keeps "Failed to setup app: " with
// its English text, the user reads its German one (report_startup_failure).

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/domain_services.hpp"
#include "app/startup_failure.hpp"
#include "app/startup_progress.hpp"
#include "commands/registry.hpp"
#include "domains/change_watch/change_watcher.hpp"
#include "domains/documents/document_reading.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_state.hpp"
#include "runtime/events.hpp"
#include "runtime/periodic_loop.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::app {

// Everything a running shell holds: the runtime, the command table and the state.
struct App {
  std::unique_ptr<runtime::TaskPool> tasks;
  commands::CommandRegistry registry;
  std::unique_ptr<runtime::AppState> state;
  // After the state, so that it stops before the state goes.
  std::unique_ptr<change_watch::ChangeWatcher> change_watcher;
  std::unique_ptr<runtime::PeriodicLoop> calendar_sync;
  std::unique_ptr<runtime::PeriodicLoop> automation_runner;
  // Read in the background once the program runs (start_background_tasks).
  std::vector<documents::UnreadDocument> unread_documents;
};

// A run's platform layer: the credential store, which the start-up jobs need before the state
// exists, the services that the state holds as they are, and those of single domains, which go
// to their domain's service.
struct PlatformLayer {
  std::shared_ptr<platform::SecretStore> secrets;
  runtime::PlatformServices services;
  DomainPlatform domains;
};

// Makes a run's platform layer; called once, by the start-up.
using PlatformFactory = std::function<PlatformLayer()>;

// The Linux platform layer: the session's Secret Service as the credential store, GIO's
// default handlers as the URL opener, no consent verifier present, Tesseract as the text
// recognition, the sound server through libpulse, whisper.cpp in the speech recognizer beside
// the program, espeak-ng as the system voices and the speech-synthesis and wake-word helpers
// beside the program.
PlatformLayer linux_platform();

// Runs on the caller's thread, which it holds until the start is done (an upgrade of a large
// database takes many seconds): a window calls it off its main loop. Long work is told to every
// page and to `told` (startup_progress.hpp).
std::expected<std::unique_ptr<App>, StartupFailure> setup_app_with(
    std::shared_ptr<runtime::EventSink> events, PlatformLayer layer, StartupTold told = {});

// setup_app_with the platform layer the factory makes.
std::expected<std::unique_ptr<App>, StartupFailure> setup_app(
    std::shared_ptr<runtime::EventSink> events, const PlatformFactory& platform,
    StartupTold told = {});

// The tasks that run for the whole life of a window or a server: the cloud change watcher, the
// calendar feeds' refresh loop, the runner of the recurring jobs, and the reading of the documents
// an earlier run left unread, which ends when the tasks stop. Called once per run, after setup_app;
// a single headless call starts none.
void start_background_tasks(App& app);

}  // namespace mirevast::app
