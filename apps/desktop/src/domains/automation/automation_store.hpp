#pragma once
// Every statement on automation_jobs and automation_runs. Each filters by the account scope it
// is given, so one account never sees or changes another's jobs; instants are bound as the
// "…Z" texts of next_run and schedule. Recording a run claims its slot: the unique index on
// (job_id, slot_at) refuses a second claim before anything is changed.

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/automation/automation_records.hpp"

namespace mirevast::automation {

struct NewJobRow {
  std::string_view scope, kind, title, text, schedule, anchor_at, next_run_at;
};

// The inserted row, "active", with the columns' defaults.
std::expected<AutomationJob, db::DbError> insert_automation_job(sqlite3* db, const NewJobRow& job);

// All jobs of the scope, paused ones too, by ascending id.
std::expected<std::vector<AutomationJob>, db::DbError> list_automation_jobs(sqlite3* db,
                                                                            std::string_view scope);

// None when the scope holds no job of that id (the next three likewise).
std::expected<std::optional<AutomationJob>, db::DbError> get_automation_job(sqlite3* db,
                                                                            std::int64_t id,
                                                                            std::string_view scope);
// Paused, without a next run; a paused job stays as it is.
std::expected<std::optional<AutomationJob>, db::DbError> pause_automation_job(
    sqlite3* db, std::int64_t id, std::string_view scope);
// Active with a fresh anchor and next run, whatever its status was.
std::expected<std::optional<AutomationJob>, db::DbError> resume_automation_job(
    sqlite3* db, std::int64_t id, std::string_view scope, std::string_view anchor_at,
    std::string_view next_run_at);
// False when nothing was deleted; the job's runs go with it through the foreign key.
std::expected<bool, db::DbError> delete_automation_job(sqlite3* db, std::int64_t id,
                                                       std::string_view scope);

// Active jobs of the scope whose next run reads as RFC 3339 and is not later than now, in the
// order the database gives them.
std::expected<std::vector<AutomationJob>, db::DbError> load_due_automation_jobs(
    sqlite3* db, std::string_view scope, std::chrono::sys_seconds now);

// The run inserted and the job stamped, in one IMMEDIATE transaction: last_run_at, the outcome,
// the next run while the job is still active (NULL once it was paused meanwhile; none given
// keeps it), and the memory when given. None, with nothing changed, when the slot was claimed.
struct RunRecord {
  std::string_view slot;
  std::int64_t missed = 0;
  const AutomationExecution& result;
  bool manual = false;
  std::optional<std::string_view> next_run_at;
};
std::expected<std::optional<AutomationRun>, db::DbError> record_automation_run(
    sqlite3* db, const AutomationJob& job, const RunRecord& run);

// Runs of the scope that carry a notice, read or not, newest first, at most `limit`.
std::expected<std::vector<AutomationRun>, db::DbError> list_automation_notices(
    sqlite3* db, std::string_view scope, std::int64_t limit);

// Every run of the job in the scope, newest first.
std::expected<std::vector<AutomationRun>, db::DbError> list_automation_runs(sqlite3* db,
                                                                            std::string_view scope,
                                                                            std::int64_t job_id);

// Stamps read_at once; 0 for a run that is unknown, another scope's or already read.
std::expected<int, db::DbError> mark_automation_run_read(sqlite3* db, std::int64_t id,
                                                         std::string_view scope);

}  // namespace mirevast::automation
