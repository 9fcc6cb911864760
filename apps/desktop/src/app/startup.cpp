#include "app/startup.hpp"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/all_commands.hpp"
#include "app/automation_runner_loop.hpp"
#include "app/calendar_sync_loop.hpp"
#include "app/domain_services.hpp"
#include "app/startup_jobs.hpp"
#include "base/json.hpp"
#include "base/try.hpp"
#include "cloud/account_watch.hpp"
#include "db/cipher/vfs.hpp"
#include "domains/voice/barge_in_monitor.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/wake/wake_listener.hpp"
#include "logging/logging.hpp"
#include "platform/credential_error_text.hpp"
#include "platform/folder_rights.hpp"
#include "platform/linux/absent_consent_verifier.hpp"
#include "platform/linux/engine_module.hpp"
#include "platform/linux/engines_on_first_use.hpp"
#include "platform/linux/gio_url_opener.hpp"
#include "platform/linux/libsecret_secret_store.hpp"
#include "platform/linux/tts_helper_process.hpp"
#include "platform/linux/wake_helper_process.hpp"
#include "platform/linux/whisper_recognizer.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/build_info.hpp"
#include "runtime/credential_scope.hpp"
#include "runtime/ollama_address.hpp"
#include "runtime/provider_log.hpp"

namespace mirevast::app {

namespace {

constexpr std::string_view kTarget = "mirevast::app::startup";
// To every page and tab: another account (or none) is in use now, so they read it again.
constexpr std::string_view kAccountChangedEvent = "mirevast://account-changed";
// To every page and tab, and to a call's output: the keyring waits for its unlock, or can be
// used again, or cannot; {"state", "message"}.
constexpr std::string_view kKeyringStateEvent = "mirevast://keyring-state";

// From the start on, so that a start that waits for the unlock of the database's key says so.
// The page needs a wait told, its end, an unlock the user declined (which nothing asks for again
// until the user does) and a keyring usable again; a failure by itself is told by the command
// that met it, and a start it stops prints nothing but its refusal.
void tell_keyring_states(platform::SecretStore& secrets,
                         const std::shared_ptr<runtime::EventSink>& events) {
  auto last = std::make_shared<std::atomic<platform::KeyringState>>(platform::KeyringState::usable);
  secrets.observe_state([events, last](platform::KeyringState state) {
    const platform::KeyringState before = last->exchange(state);
    logging::info(kTarget, "keyring state",
                  {{"state", std::string(platform::keyring_state_name(state))}});
    const bool for_the_page = state == platform::KeyringState::waiting_for_unlock ||
                              state == platform::KeyringState::usable ||
                              state == platform::KeyringState::declined ||
                              before == platform::KeyringState::waiting_for_unlock;
    if (events && for_the_page) {
      events->emit(kKeyringStateEvent, platform::keyring_state_json(state));
    }
  });
}

std::size_t task_threads() {
  return std::max(2u, std::thread::hardware_concurrency());
}

std::expected<logging::LogGuard, std::string> start_logging() {
  MIREVAST_TRY(auto dir, runtime::log_dir());
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);  // opening the file decides
  MIREVAST_TRY(auto guard, logging::init_logging(dir));
  logging::info(kTarget, "mirevast starting",
                {{"version", build_info::kVersion},
                 {"commit", build_info::kCommit},
                 {"dirty", build_info::kDirty}});
  return guard;
}

std::expected<std::filesystem::path, std::string> prepare_data_dir() {
  MIREVAST_TRY(auto dir, runtime::data_dir());
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  return dir;
}

// The voice system as a start leaves it: armed, with the barge-in monitor in place and the
// wake-word task started.
void start_voice(runtime::AppState& state) {
  auto& dialog_state = voice::dialog_state_cell(state);
  // Announced to nobody: a page that asks later reads armed.
  voice::transition_voice_state(dialog_state, voice::VoiceDialogState::initializing);
  voice::transition_voice_state(dialog_state, voice::VoiceDialogState::armed);
  voice::install_barge_in_monitor(state);
  // The task reads the stored switch itself and starts a listener only when it is on.
  voice::spawn_wake_word_task(state);
}

// Everything after the log has started. The guard goes to the state only on success, so that a
// failure is still logged before the log stops.
std::expected<std::unique_ptr<App>, StartupFailure> set_up_logged(
    std::shared_ptr<runtime::EventSink> events, PlatformLayer layer, logging::LogGuard& guard,
    StartupTold told) {
  MIREVAST_TRY(auto dir, prepare_data_dir());
  platform::restrict_directory_permissions(dir);
  tell_keyring_states(*layer.secrets, events);

  auto app = std::make_unique<App>();
  app->tasks = std::make_unique<runtime::TaskPool>(task_threads(), 4);
  if (auto registered = db::cipher::register_vfs(); !registered) {
    return std::unexpected(registered.error().message);
  }
  MIREVAST_TRY(auto jobs, run_startup_jobs(*app->tasks, *layer.secrets, dir,
                                           telling_upgrade(events, std::move(told))));
  register_all_commands(app->registry);

  app->state = std::make_unique<runtime::AppState>();
  runtime::AppState& state = *app->state;
  state.pool = std::move(jobs.pool);
  app->unread_documents = std::move(jobs.unread_documents);
  state.data_dir = dir;
  state.providers =
      ai::build_provider_registry(runtime::provider_log_sink(), runtime::ollama_base_url());
  state.events = std::move(events);
  state.tasks = app->tasks.get();
  state.secrets = cloud::watch_signed_in_account(std::move(layer.secrets), [events = state.events] {
    if (events) {
      events->emit(kAccountChangedEvent, Json::object());
    }
  });
  state.platform = std::move(layer.services);
  state.log_guard = std::move(guard);
  provide_domain_services(state, {.minimize_to_tray = jobs.minimize_to_tray,
                                  .voice_service_base = build_info::kApiBaseUrl,
                                  .platform = std::move(layer.domains)});
  // Needs the session's store and settings, so it runs once the state holds them.
  app->tasks->run_and_wait([&] { sweep_signed_in_write_intents(state); });
  start_voice(state);
  return app;
}

}  // namespace

std::expected<std::unique_ptr<App>, StartupFailure> setup_app_with(
    std::shared_ptr<runtime::EventSink> events, PlatformLayer layer, StartupTold told) {
  MIREVAST_TRY(auto guard, start_logging());
  auto app = set_up_logged(std::move(events), std::move(layer), guard, std::move(told));
  if (!app) {
    logging::error(kTarget, "Failed to setup app: " + app.error().log);
  }
  return app;
}

PlatformLayer linux_platform() {
  PlatformLayer layer;
  // The scope is resolved at the store's first use, not here: an unusable value ends the
  // process then, with its own message.
  layer.secrets = std::make_shared<platform::LibsecretSecretStore>(
      runtime::kAppIdentifier, [] { return runtime::credential_scope(); });
  // Without its own folder no engine opens; each then fails as a missing engine does.
  const std::filesystem::path engines = platform::program_folder().value_or("");
  layer.services.opener = std::make_shared<platform::GioUrlOpener>();
  layer.services.pdf = platform::pdf_reader_on_first_use(engines);
  DomainPlatform& domains = layer.domains;
  domains.consent = std::make_shared<platform::AbsentConsentVerifier>();
  domains.recogniser = platform::text_recogniser_on_first_use(engines);
  domains.invoice_pages = platform::invoice_pages_on_first_use(engines);
  domains.series_rules = platform::series_rules_on_first_use(engines);
  domains.workbooks = platform::workbook_reader_on_first_use(engines);
  domains.voice = {
      .audio = platform::sound_on_first_use(engines, std::string(runtime::kProductName)),
      .transcriber_loader = platform::whisper_transcriber_loader(),
      .system_voices = platform::system_voices_on_first_use(engines),
      .speech_launcher = platform::tts_helper_beside_program(),
      .wake_launcher = platform::wake_helper_beside_program()};
  return layer;
}

std::expected<std::unique_ptr<App>, StartupFailure> setup_app(
    std::shared_ptr<runtime::EventSink> events, const PlatformFactory& platform, StartupTold told) {
  return setup_app_with(std::move(events), platform(), std::move(told));
}

void start_background_tasks(App& app) {
  app.change_watcher = std::make_unique<change_watch::ChangeWatcher>(*app.state);
  app.calendar_sync = start_calendar_sync_loop(*app.state);
  app.automation_runner = start_automation_runner(*app.state);
  if (!app.unread_documents.empty()) {
    app.tasks->spawn_blocking([state = app.state.get(), tasks = app.tasks.get(),
                               unread = std::move(app.unread_documents)] {
      documents::read_unread_documents(*state, unread, &tasks->stopping());
    });
  }
}

}  // namespace mirevast::app
