#pragma once
// The start-up jobs, run one after another to their end before the program takes commands:
// a waiting staged restore, the refusal of a database file that is empty or another program's,
// the encryption-at-rest migration, opening the database (the one job whose failure stops the
// start) with the repair of placeholder conversation titles, the
// cloud project check, the recovery of document imports left unfinished (and the list of the
// documents stored but never read, which the program reads once it runs), the uploads a killed
// run left staged, the deletions of document originals still owed, the removals of account files
// still owed, the local halves of cloud memory changes still owed, the sweep of write intents an
// earlier run left open, and reading the close-to-tray flag.

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup_failure.hpp"
#include "cloud/hosted_settings.hpp"
#include "db/pool.hpp"
#include "db/upgrade_progress.hpp"
#include "domains/documents/document_reading.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_state.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::app {

struct StartupJobsResult {
  std::shared_ptr<db::Pool> pool;
  bool minimize_to_tray = true;
  std::vector<documents::UnreadDocument> unread_documents;
};

// Each job runs on the task pool; only the restore, the refusal and the opening can stop the start,
// every other job logs its failure and the start goes on. From the restore to the opening's
// migrations the start holds the data folder's start lock: a start beside it waits there, and
// then finds the database and the key this one made.
// The observer hears how far the migrations and the count of the search index's words are.
std::expected<StartupJobsResult, StartupFailure> run_startup_jobs(
    runtime::TaskPool& tasks, platform::SecretStore& secrets, const std::filesystem::path& dir,
    const db::UpgradeObserver& observer = {});

// The sweep of the signed-in account's open write intents, which asks the hosted backend and so
// runs once the application state holds the session's store and settings. Never fails.
void sweep_signed_in_write_intents(runtime::AppState& state);

// The stored "minimize_to_tray": true exactly for "true", and true when there is no row or the
// database cannot be read. Never fails.
bool read_minimize_to_tray(db::Pool& pool);

// The cloud project check as the start-up runs it: after a switch the stored session belonged to
// the retired project and is deleted, so the next start asks for a sign-in. Failures are
// logged; start-up goes on either way.
void run_cloud_project_check(db::Pool& pool, platform::SecretStore& secrets,
                             const cloud::CloudConfig& config = cloud::built_in_cloud_config());

}  // namespace mirevast::app
