/*
 * Builds the running application in a fixed order: logging first, so that later steps can report,
 * then the data folder, the task pool, the cipher VFS, the start-up jobs and the command table.
 * Only after these does setup_app_with create the state and move the database pool, event sink,
 * secret store and log guard into it. A step that ends the start hands its error text back through
 * std::expected, and what was built so far is released on the way out.
 */
#include "lib.hpp"

#include <filesystem>
#include <system_error>
#include <thread>

#include "app_dirs.hpp"
#include "backup/staged_restore.hpp"
#include "build_info.hpp"
#include "commands/account_data_commands.hpp"
#include "commands/backup_commands.hpp"
#include "commands/diagnostics_commands.hpp"
#include "commands/privacy_commands.hpp"
#include "commands/provider_key_commands.hpp"
#include "commands/settings_commands.hpp"
#include "commands/system_commands.hpp"
#include "db/cipher/vfs.hpp"
#include "db/open.hpp"
#include "db/pending_removals.hpp"
#include "db_encryption.hpp"
#include "logging.hpp"
#include "provider_log.hpp"
#include "security.hpp"
#include "settings/startup_jobs.hpp"

namespace mirevast {

namespace {

constexpr std::string_view kTarget = "mirevast::lib";

// hardware_concurrency may answer 0 when the count is unknown, so the floor of 2 also covers that
// case; 8 cores give 8 threads.
std::size_t task_threads() {
  return std::max(2u, std::thread::hardware_concurrency());
}

// The returned guard has to be kept by the caller: dropping it releases this function's hold on
// the log writer.
std::expected<logging::LogGuard, std::string> start_logging() {
  auto dir = log_dir();
  if (!dir) {
    return std::unexpected(dir.error());
  }
  std::error_code ignored;
  std::filesystem::create_directories(*dir, ignored);  // opening the file decides
  auto guard = logging::init_logging(*dir);
  if (!guard) {
    return std::unexpected(guard.error());
  }
  logging::info(kTarget, "mirevast starting",
                {{"version", build_info::kVersion},
                 {"commit", build_info::kCommit},
                 {"dirty", build_info::kDirty}});
  return guard;
}

std::expected<std::filesystem::path, std::string> prepare_data_dir() {
  auto dir = data_dir();
  if (!dir) {
    return std::unexpected(dir.error());
  }
  std::error_code ec;
  // A folder that already exists is no error here, so ec is set only when the folder cannot be
  // had. Unlike the log folder, nothing later decides this, so the error ends the start.
  std::filesystem::create_directories(*dir, ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  return *dir;
}

// Files of deleted accounts whose removal failed before; their notes stay until they are gone.
void finish_owed_account_files(db::Pool& pool, const std::filesystem::path& dir) {
  auto finished = db::finish_pending_removals(pool, dir, std::nullopt);
  if (!finished) {
    logging::warn(kTarget, "account file retry skipped", {{"error", finished.error().message}});
    return;
  }
  // A run with nothing to do stays silent: 0 removed and 0 outstanding logs nothing, while 0
  // removed and 2 outstanding does.
  if (finished->removed > 0 || !finished->outstanding.empty()) {
    logging::info(kTarget, "finished account files whose removal was outstanding",
                  {{"removed", std::to_string(finished->removed)},
                   {"outstanding", std::to_string(finished->outstanding.size())}});
  }
}

// What the jobs hand to setup_app_with; minimize_to_tray stays true until the setting has been
// read from the opened database.
struct StartupJobsResult {
  std::shared_ptr<db::Pool> pool;
  bool minimize_to_tray = true;
};

// The start-up jobs, each run to its end on the task pool, one after another. Only opening the
// database can stop the start; every other job logs its failure and the start goes on.
std::expected<StartupJobsResult, std::string> run_startup_jobs(TaskPool& tasks,
                                                               platform::SecretStore& secrets,
                                                               const std::filesystem::path& dir) {
  // Staged restore: replaces the live file before anything migrates or opens it.
  if (auto restored = backup::apply_pending_restore(dir); !restored) {
    // A failed restore ends the start as well, before migration or opening has touched the
    // database.
    return std::unexpected("Wiederherstellung fehlgeschlagen: " + restored.error().text());
  }
  // Runs before open_database, while no pool from this start holds the file. The lambdas here
  // capture locals by reference, which relies on run_and_wait returning only after the job has
  // ended.
  tasks.run_and_wait([&] {
    if (auto migrated = migrate_to_encrypted_database(secrets, dir); !migrated) {
      logging::warn(kTarget,
                    "database encryption-at-rest migration did not complete, continuing on the "
                    "existing plaintext database: " +
                        migrated.error().text());
    }
  });
  auto pool = tasks.run_and_wait([&] { return db::open_database(secrets, dir); });
  // The remaining jobs all dereference the pool, so none of them may run without it.
  if (!pool) {
    return std::unexpected(pool.error());
  }
  StartupJobsResult result{std::move(*pool)};
  tasks.run_and_wait([&] { finish_owed_account_files(*result.pool, dir); });
  tasks.run_and_wait([&] { settings::run_cloud_project_check(*result.pool, secrets); });
  result.minimize_to_tray =
      tasks.run_and_wait([&] { return settings::read_minimize_to_tray(*result.pool); });
  return result;
}

}  // namespace

void register_all_commands(commands::CommandRegistry& registry) {
  commands::register_system_commands(registry);
  commands::register_provider_key_commands(registry);
  commands::register_diagnostics_commands(registry);
  commands::register_settings_commands(registry);
  commands::register_backup_commands(registry);        // backup and restore
  commands::register_privacy_commands(registry);       // rows without owner
  commands::register_account_data_commands(registry);  // account export and deletion
}

std::expected<std::unique_ptr<App>, std::string> setup_app_with(std::shared_ptr<EventSink> events,
                                                                PlatformServices services) {
  // Declared before app, so on an early return the guard is destroyed after it and the log writer
  // is still held while the task pool shuts down.
  auto guard = start_logging();
  if (!guard) {
    return std::unexpected(guard.error());
  }
  auto dir = prepare_data_dir();
  if (!dir) {
    return std::unexpected(dir.error());
  }
  restrict_directory_permissions(*dir);

  auto app = std::make_unique<App>();
  app->tasks = std::make_unique<TaskPool>(task_threads(), 4);
  // Comes before the start-up jobs because they migrate and open the database; a failed
  // registration stops the start before either happens.
  if (auto registered = db::cipher::register_vfs(); !registered) {
    return std::unexpected(registered.error().message);
  }
  // Borrows the secret store by reference, so services.secrets may be moved into the state only
  // after this call.
  auto jobs = run_startup_jobs(*app->tasks, *services.secrets, *dir);
  if (!jobs) {
    return std::unexpected(jobs.error());
  }
  register_all_commands(app->registry);

  app->state = std::make_unique<AppState>();
  app->state->pool = std::move(jobs->pool);
  app->state->minimize_to_tray->store(jobs->minimize_to_tray);
  app->state->data_dir = *dir;
  app->state->providers = ai::build_provider_registry(provider_log_sink());
  app->state->events = std::move(events);
  // A plain pointer: App keeps ownership of the task pool. App declares tasks before state, so the
  // state is destroyed first and this pointer does not dangle during its teardown.
  app->state->tasks = app->tasks.get();
  app->state->secrets = std::move(services.secrets);
  // From here the log writer is held for as long as the state lives.
  app->state->log_guard = std::move(*guard);
  return app;
}

}  // namespace mirevast
