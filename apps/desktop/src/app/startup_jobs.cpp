#include "app/startup_jobs.hpp"

#include <string_view>

#include "assistant/chat/conversations/title_backfill.hpp"
#include "base/replace_file.hpp"
#include "base/try.hpp"
#include "cloud/project_check.hpp"
#include "commands/call_file.hpp"
#include "db/encryption.hpp"
#include "db/open.hpp"
#include "db/search_forms.hpp"
#include "db/search_words.hpp"
#include "db/settings_store.hpp"
#include "db/start_lock.hpp"
#include "domains/account/pending_removals.hpp"
#include "domains/backup/staged_restore.hpp"
#include "domains/documents/import_recovery.hpp"
#include "domains/documents/source_deletion.hpp"
#include "domains/learning/learning_decay.hpp"
#include "domains/memory/mirror/memory_mirror.hpp"
#include "domains/write_intents/find_write_result.hpp"
#include "domains/write_intents/reconcile.hpp"
#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::app {

namespace {

constexpr std::string_view kTarget = "mirevast::app::startup_jobs";
constexpr std::string_view kCloudSessionEntry = "cloud_session";

void migrate_to_encryption(platform::SecretStore& secrets, const std::filesystem::path& dir,
                           const db::StartLock& held) {
  if (auto migrated = db::migrate_to_encrypted_database(secrets, dir, held); !migrated) {
    logging::warn(kTarget,
                  "database encryption-at-rest migration did not complete, continuing on the "
                  "existing plaintext database: " +
                      log_text(migrated.error()));
  }
}

// A failed repair never stops the start; the unmarked rows are looked at next start.
void repair_placeholder_titles(db::Pool& pool) {
  auto repaired = chat::backfill_auto_titles(pool);
  if (!repaired) {
    logging::warn(kTarget, "conversation title backfill skipped",
                  {{"error", repaired.error().message}});
  } else if (*repaired > 0) {
    logging::info(kTarget, "repaired placeholder conversation titles",
                  {{"repaired", std::to_string(*repaired)}});
  }
}

// Imports a crash cut short: settled by what is on disk, before any command can import.
void recover_document_imports(db::Pool& pool, const std::filesystem::path& dir) {
  auto recovered = documents::recover_unfinished_imports(pool, dir);
  if (!recovered) {
    logging::warn(kTarget, "import recovery skipped",
                  {{"error", documents::describe(recovered.error())}});
    return;
  }
  if (recovered->anything()) {
    logging::info(kTarget, "resolved imports left incomplete by an earlier run",
                  {{"completed", std::to_string(recovered->completed)},
                   {"abandoned", std::to_string(recovered->abandoned)},
                   {"strays", std::to_string(recovered->strays)}});
  }
}

// Documents whose reading a crash cut short: stored, but without their text.
std::vector<documents::UnreadDocument> documents_left_unread(db::Pool& pool) {
  auto unread = documents::unread_documents(pool);
  if (!unread) {
    logging::warn(kTarget, "documents left unread could not be listed",
                  {{"error", unread.error().message}});
    return {};
  }
  if (!unread->empty()) {
    logging::info(kTarget, "documents an earlier run did not finish reading are read again",
                  {{"documents", std::to_string(unread->size())}});
  }
  return std::move(*unread);
}

// Files in the managed folders are written by atomic replace (base/replace_file.hpp): a process
// killed mid-write leaves a temporary file there that nothing else would ever remove.
void remove_unfinished_writes(const std::filesystem::path& dir) {
  std::size_t removed = 0;
  for (const std::string_view folder : runtime::kManagedFolders) {
    removed += base::remove_replace_leftovers(dir / folder);
  }
  if (removed > 0) {
    logging::info(kTarget, "removed files an interrupted write left behind",
                  {{"removed", std::to_string(removed)}});
  }
}

// Files a browser sent for a call that a killed process never finished: clear-text copies of
// statements, documents and backups, which nothing else would remove.
void remove_stale_uploads(const std::filesystem::path& dir) {
  if (const std::size_t removed = commands::sweep_stale_uploads(dir); removed > 0) {
    logging::info(kTarget, "removed uploads an earlier run left staged",
                  {{"removed", std::to_string(removed)}});
  }
}

// Originals of deleted documents that could not be removed before.
void finish_owed_document_deletions(db::Pool& pool, const std::filesystem::path& dir) {
  auto finished = documents::retry_pending_source_deletions(pool, dir);
  if (!finished) {
    logging::warn(kTarget, "deletion retry skipped",
                  {{"error", documents::describe(finished.error())}});
    return;
  }
  if (finished->done > 0 || finished->still > 0) {
    logging::info(
        kTarget, "finished originals whose deletion was outstanding",
        {{"done", std::to_string(finished->done)}, {"still", std::to_string(finished->still)}});
  }
}

// Files of deleted accounts whose removal failed before; their notes stay until they are gone.
void finish_owed_account_files(db::Pool& pool, const std::filesystem::path& dir) {
  auto finished = account::finish_pending_removals(pool, dir, std::nullopt);
  if (!finished) {
    logging::warn(kTarget, "account file retry skipped", {{"error", finished.error().message}});
    return;
  }
  if (finished->removed > 0 || !finished->outstanding.empty()) {
    logging::info(kTarget, "finished account files whose removal was outstanding",
                  {{"removed", std::to_string(finished->removed)},
                   {"outstanding", std::to_string(finished->outstanding.size())}});
  }
}

// Cloud memory changes whose local half an earlier run could not carry out.
void finish_owed_mirror_work(db::Pool& pool) {
  auto replayed = memory::replay_mirror_backlog(pool);
  if (!replayed) {
    logging::warn(kTarget, "mirror retry skipped", {{"error", replayed.error().message}});
    return;
  }
  if (replayed->replayed > 0 || replayed->left > 0) {
    logging::info(
        kTarget, "finished local mirror work left over from an earlier run",
        {{"done", std::to_string(replayed->replayed)}, {"still", std::to_string(replayed->left)}});
  }
}

// Guesses nobody has seen evidence for in a long time; what the owner said never ages.
void retire_stale_learnings(db::Pool& pool) {
  auto connection = pool.acquire();
  auto retired = connection ? learning::expire_stale_learnings(connection->get())
                            : std::expected<std::int64_t, db::DbError>(
                                  std::unexpected(std::move(connection.error())));
  if (!retired) {
    logging::warn(kTarget, "learning decay skipped", {{"error", retired.error().message}});
  } else if (*retired > 0) {
    logging::info(kTarget, "retired learnings nobody has seen for a while",
                  {{"aged", std::to_string(*retired)}});
  }
}

// Passages an upgrade or another program wrote that the search has not counted yet, and the
// words an upgrade listed without their stem.
void count_owed_search_words(db::Pool& pool, const db::UpgradeObserver& observer) {
  auto connection = pool.acquire();
  if (!connection) {
    logging::warn(kTarget, "search word count skipped", {{"error", connection.error().message}});
    return;
  }
  if (auto counted = db::count_due_search_words(connection->get(), observer); !counted) {
    logging::warn(kTarget, "search word count skipped", {{"error", counted.error().message}});
  }
  if (auto stemmed = db::stem_owed_search_forms(connection->get(), observer); !stemmed) {
    logging::warn(kTarget, "search word stems skipped", {{"error", stemmed.error().message}});
  }
}

void log_swept_write_intents(const write_intents::ReconcileSummary& summary) {
  if (summary.settled > 0 || summary.still_open > 0 || summary.unanswered > 0) {
    logging::info(kTarget, "asked the store about write attempts left open by an earlier run",
                  {{"settled", std::to_string(summary.settled)},
                   {"still_open", std::to_string(summary.still_open)},
                   {"unanswered", std::to_string(summary.unanswered)}});
  }
}

// Money writes whose answer an earlier run never saw: those whose row exists are settled.
void sweep_open_write_intents(db::Pool& pool) {
  log_swept_write_intents(write_intents::sweep_write_intents_at_start(pool));
}

// The restore, the encryption and the opening, which replace or make the database and its key.
std::expected<std::shared_ptr<db::Pool>, StartupFailure> prepare_database(
    runtime::TaskPool& tasks, platform::SecretStore& secrets, const std::filesystem::path& dir,
    const db::UpgradeObserver& observer) {
  auto held = db::StartLock::take(dir);
  if (!held) {
    return std::unexpected(StartupFailure(describe(held.error()), log_text(held.error())));
  }
  // Staged restore: replaces the live file before anything migrates or opens it.
  if (auto restored = backup::apply_pending_restore(dir); !restored) {
    return std::unexpected("Wiederherstellung fehlgeschlagen: " + describe(restored.error()));
  }
  // Before anything could encrypt, build on or replace what lies at the database's place.
  if (auto usable = db::refuse_unusable_file(dir); !usable) {
    return std::unexpected(StartupFailure(describe(usable.error()), log_text(usable.error())));
  }
  tasks.run_and_wait([&] { migrate_to_encryption(secrets, dir, *held); });
  auto pool =
      tasks.run_and_wait([&] { return db::open_database(secrets, dir, *held, {}, observer); });
  if (!pool) {
    return std::unexpected(StartupFailure(describe(pool.error()), log_text(pool.error())));
  }
  return std::move(*pool);
}

}  // namespace

std::expected<StartupJobsResult, StartupFailure> run_startup_jobs(
    runtime::TaskPool& tasks, platform::SecretStore& secrets, const std::filesystem::path& dir,
    const db::UpgradeObserver& observer) {
  MIREVAST_TRY(auto pool, prepare_database(tasks, secrets, dir, observer));
  StartupJobsResult result;
  result.pool = std::move(pool);
  tasks.run_and_wait([&] { repair_placeholder_titles(*result.pool); });
  tasks.run_and_wait([&] { run_cloud_project_check(*result.pool, secrets); });
  result.unread_documents = tasks.run_and_wait([&] {
    recover_document_imports(*result.pool, dir);
    remove_unfinished_writes(dir);
    remove_stale_uploads(dir);
    return documents_left_unread(*result.pool);
  });
  tasks.run_and_wait([&] { finish_owed_document_deletions(*result.pool, dir); });
  tasks.run_and_wait([&] { count_owed_search_words(*result.pool, observer); });
  tasks.run_and_wait([&] { finish_owed_account_files(*result.pool, dir); });
  tasks.run_and_wait([&] { finish_owed_mirror_work(*result.pool); });
  tasks.run_and_wait([&] { retire_stale_learnings(*result.pool); });
  tasks.run_and_wait([&] { sweep_open_write_intents(*result.pool); });
  result.minimize_to_tray = tasks.run_and_wait([&] { return read_minimize_to_tray(*result.pool); });
  return result;
}

void sweep_signed_in_write_intents(runtime::AppState& state) {
  log_swept_write_intents(write_intents::sweep_signed_in_write_intents_at_start(state));
}

bool read_minimize_to_tray(db::Pool& pool) {
  auto connection = pool.acquire();
  if (!connection) {
    return true;
  }
  auto stored = db::get_setting(connection->get(), "minimize_to_tray");
  if (!stored || !*stored) {
    return true;
  }
  return **stored == "true";
}

void run_cloud_project_check(db::Pool& pool, platform::SecretStore& secrets,
                             const cloud::CloudConfig& config) {
  auto switched = cloud::check_cloud_project(pool, config);
  if (!switched) {
    logging::warn(kTarget, "cloud project check failed", {{"error", switched.error().message}});
    return;
  }
  if (!*switched) {
    return;
  }
  auto removed = secrets.remove(kCloudSessionEntry);
  if (!removed) {
    logging::warn(kTarget, "could not clear the session of the retired project",
                  {{"error", platform::describe(removed.error())}});
  }
  logging::info(kTarget, "cloud project migrated; the next start asks for a sign-in");
}

}  // namespace mirevast::app
