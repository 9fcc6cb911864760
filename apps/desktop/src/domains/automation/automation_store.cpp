/*
 * Runs the SQL on jobs and runs and turns result rows into records through one reader per table.
 * Insert, pause and resume use RETURNING, so a change and the reading of its result are a single
 * statement. Recording a run needs two statements that must stand or fall together, which is why
 * it opens a transaction.
 */
#include "domains/automation/automation_store.hpp"

#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::automation {

namespace {

// Adjacent string literals are joined at compile time, so each SELECT and RETURNING on a table
// lists the same columns for its row reader. A column the reader needs has to be added here, not
// in the single statements.
#define JOB_COLUMNS                                                                              \
  "id, scope, kind, title, text, schedule, anchor_at, next_run_at, status, memory, created_at, " \
  "last_run_at, last_outcome"
#define RUN_COLUMNS "id, job_id, scope, slot_at, ran_at, missed, outcome, notice, read_at, manual"

constexpr std::string_view kInsertJob =
    "INSERT INTO automation_jobs (scope, kind, title, text, schedule, anchor_at, next_run_at, "
    "status)\n         VALUES (?, ?, ?, ?, ?, ?, ?, 'active') RETURNING " JOB_COLUMNS;
constexpr std::string_view kListJobs =
    "SELECT " JOB_COLUMNS " FROM automation_jobs WHERE scope = ? ORDER BY id";
constexpr std::string_view kGetJob =
    "SELECT " JOB_COLUMNS " FROM automation_jobs WHERE id = ? AND scope = ?";
// Clearing next_run_at along with the status means a paused job fails both conditions of kDueJobs.
constexpr std::string_view kPauseJob =
    "UPDATE automation_jobs SET status = 'paused', next_run_at = NULL WHERE id = ? AND scope = ? "
    "RETURNING " JOB_COLUMNS;
constexpr std::string_view kResumeJob =
    "UPDATE automation_jobs SET status = 'active', anchor_at = ?, next_run_at = ? WHERE id = ? "
    "AND scope = ? RETURNING " JOB_COLUMNS;
constexpr std::string_view kDeleteJob = "DELETE FROM automation_jobs WHERE id = ? AND scope = ?";
// Selects candidates only; the comparison with the current time happens in is_due on parsed
// instants, not on text in SQL.
constexpr std::string_view kDueJobs =
    "SELECT " JOB_COLUMNS
    " FROM automation_jobs WHERE scope = ? AND status = 'active' AND next_run_at IS NOT NULL";
// On a conflict RETURNING yields no row, which is how record_automation_run learns that the slot
// is already claimed.
constexpr std::string_view kInsertRun =
    "INSERT INTO automation_runs (job_id, scope, slot_at, missed, outcome, notice, manual)\n"
    "         VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(job_id, slot_at) DO NOTHING "
    "RETURNING " RUN_COLUMNS;
// COALESCE keeps the stored value when its parameter is bound as NULL. Status is read from the
// table and not from the caller's copy of the job, so a pause made after the job was loaded still
// clears the next run.
constexpr std::string_view kStampJob =
    "UPDATE automation_jobs\n"
    "            SET last_run_at = datetime('now'), last_outcome = ?,\n"
    "                next_run_at = CASE WHEN status = 'active' THEN COALESCE(?, next_run_at) ELSE "
    "NULL END,\n"
    "                memory = COALESCE(?, memory)\n"
    "          WHERE id = ? AND scope = ?";
constexpr std::string_view kNotices =
    "SELECT " RUN_COLUMNS
    " FROM automation_runs WHERE scope = ? AND notice IS NOT NULL ORDER BY id DESC LIMIT ?";
constexpr std::string_view kRuns = "SELECT " RUN_COLUMNS
                                   " FROM automation_runs WHERE scope = ? AND job_id = ? ORDER "
                                   "BY id DESC";
constexpr std::string_view kMarkRead =
    "UPDATE automation_runs SET read_at = datetime('now') WHERE id = ? AND scope = ? AND read_at "
    "IS NULL";

#undef JOB_COLUMNS
#undef RUN_COLUMNS

// An empty result is a success holding nullopt, so callers can tell a job that does not exist in
// the scope from a database error.
std::expected<std::optional<AutomationJob>, db::DbError> first_job(db::Statement& stmt) {
  MIREVAST_TRY(auto jobs, db::read_named_rows(stmt, read_automation_job_row));
  if (jobs.empty()) {
    return std::nullopt;
  }
  return std::move(jobs.front());
}

// The statement passed in must take the scope as its only parameter.
std::expected<std::vector<AutomationJob>, db::DbError> jobs_of(sqlite3* db, std::string_view sql,
                                                               std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_text(1, scope);
  return db::read_named_rows(stmt, read_automation_job_row);
}

// A missing or unreadable next_run_at makes the job not due instead of failing the whole list. The
// bound is inclusive: a job set for 08:00:00 is due at exactly 08:00:00.
bool is_due(const AutomationJob& job, std::chrono::sys_seconds now) {
  const auto next = job.next_run_at ? base::parse_rfc3339(*job.next_run_at) : std::nullopt;
  return next && *next <= now;
}

}  // namespace

std::expected<AutomationJob, db::DbError> insert_automation_job(sqlite3* db, const NewJobRow& job) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsertJob));
  // The positions follow the column list of kInsertJob. All seven values are text, so the compiler
  // would not notice two of them being swapped.
  stmt.bind_text(1, job.scope)
      .bind_text(2, job.kind)
      .bind_text(3, job.title)
      .bind_text(4, job.text)
      .bind_text(5, job.schedule)
      .bind_text(6, job.anchor_at)
      .bind_text(7, job.next_run_at);
  return db::read_one_named_row(stmt, read_automation_job_row);
}

std::expected<std::vector<AutomationJob>, db::DbError> list_automation_jobs(
    sqlite3* db, std::string_view scope) {
  return jobs_of(db, kListJobs, scope);
}

std::expected<std::optional<AutomationJob>, db::DbError> get_automation_job(
    sqlite3* db, std::int64_t id, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(db, kGetJob, id, scope));
  return first_job(stmt);
}

std::expected<std::optional<AutomationJob>, db::DbError> pause_automation_job(
    sqlite3* db, std::int64_t id, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(db, kPauseJob, id, scope));
  return first_job(stmt);
}

std::expected<std::optional<AutomationJob>, db::DbError> resume_automation_job(
    sqlite3* db, std::int64_t id, std::string_view scope, std::string_view anchor_at,
    std::string_view next_run_at) {
  // Bound by hand because the two new instants come before id and scope in the statement.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kResumeJob));
  stmt.bind_text(1, anchor_at).bind_text(2, next_run_at).bind_int64(3, id).bind_text(4, scope);
  return first_job(stmt);
}

std::expected<bool, db::DbError> delete_automation_job(sqlite3* db, std::int64_t id,
                                                       std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(db, kDeleteJob, id, scope));
  MIREVAST_TRY(stmt.run());
  // SQLite counts the rows of the latest completed change on this connection, so this must be read
  // before another statement runs on it. Rows removed by a foreign key action are not counted.
  return sqlite3_changes(db) > 0;
}

std::expected<std::vector<AutomationJob>, db::DbError> load_due_automation_jobs(
    sqlite3* db, std::string_view scope, std::chrono::sys_seconds now) {
  MIREVAST_TRY(auto jobs, jobs_of(db, kDueJobs, scope));
  std::erase_if(jobs, [&](const AutomationJob& job) { return !is_due(job, now); });
  return jobs;
}

std::expected<std::optional<AutomationRun>, db::DbError> record_automation_run(
    sqlite3* db, const AutomationJob& job, const RunRecord& run) {
  // Assigned as the last step of the transaction body, so it stays empty when the slot was already
  // claimed.
  std::optional<AutomationRun> recorded;
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto insert, db::Statement::prepare(db, kInsertRun));
    insert.bind_int64(1, job.id)
        .bind_text(2, job.scope)
        .bind_text(3, run.slot)
        .bind_int64(4, run.missed)
        .bind_text(5, run.result.outcome)
        .bind_optional_text(6, run.result.notice)
        .bind_int64(7, run.manual ? 1 : 0);
    // The insert goes first because it is the claim: the job is stamped only once a row has come
    // back. In the reverse order a repeated slot would already have changed the job's memory and
    // next run.
    MIREVAST_TRY(auto rows, db::read_named_rows(insert, read_automation_run_row));
    if (rows.empty()) {
      // Returns success, not an error, since a claimed slot is an expected result. If the job
      // already has a run for 08:00, a second one for 08:00 ends here and last_run_at keeps its
      // value.
      return {};
    }
    MIREVAST_TRY(auto stamp, db::Statement::prepare(db, kStampJob));
    stamp.bind_text(1, run.result.outcome)
        .bind_optional_text(2, run.next_run_at)
        .bind_optional_text(3, run.result.memory)
        .bind_int64(4, job.id)
        .bind_text(5, job.scope);
    MIREVAST_TRY(stamp.run());
    recorded = std::move(rows.front());
    return {};
  }));
  return recorded;
}

std::expected<std::vector<AutomationRun>, db::DbError> list_automation_notices(
    sqlite3* db, std::string_view scope, std::int64_t limit) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kNotices));
  // SQLite treats a negative LIMIT as no limit, while 0 gives an empty list.
  stmt.bind_text(1, scope).bind_int64(2, limit);
  return db::read_named_rows(stmt, read_automation_run_row);
}

std::expected<std::vector<AutomationRun>, db::DbError> list_automation_runs(sqlite3* db,
                                                                            std::string_view scope,
                                                                            std::int64_t job_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kRuns));
  stmt.bind_text(1, scope).bind_int64(2, job_id);
  return db::read_named_rows(stmt, read_automation_run_row);
}

std::expected<int, db::DbError> mark_automation_run_read(sqlite3* db, std::int64_t id,
                                                         std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(db, kMarkRead, id, scope));
  MIREVAST_TRY(stmt.run());
  return sqlite3_changes(db);
}

}  // namespace mirevast::automation
