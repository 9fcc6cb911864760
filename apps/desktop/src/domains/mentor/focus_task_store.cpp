/*
 * Keeps the focus tasks in the table mentor_focus_tasks, where a task starts as accepted or
 * declined and an accepted one can later become done or resolved. Each change is a single
 * statement that also returns the row it wrote, so the caller gets the stored state without a
 * second read. The status condition inside the updates guards these transitions, and every query
 * is bound to one scope. All full rows pass through the same column list and the same reader.
 */
#include "domains/mentor/focus_task_store.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"
#include "domains/mentor/decision_text.hpp"

namespace mirevast::mentor {

namespace {

// read_focus_task_row asks for these columns by name, so a field added there must be added here
// too, or the read has no such column.
constexpr std::string_view kFocusTaskColumns =
    "id, scope, subject_kind, subject_id, rule_id, step, because, at_stake_cents, status, "
    "outcome_note, resolved_reason, decided_at, completed_at";

// Nothing is put between the parts, so the head has to end with a space and a tail has to begin
// with one, as in "SELECT " and " FROM …".
std::string with_columns(std::string_view head, std::string_view tail) {
  return std::string(head) + std::string(kFocusTaskColumns) + std::string(tail);
}

FocusTaskError storage_failure(const db::DbError& error) {
  return {FocusTaskError::Kind::database, error.message};
}

// Shared by accepting and declining, which differ only in the status bound last. There is no prior
// lookup for an existing task: the table's own uniqueness decides, which leaves no gap between
// checking and inserting.
std::expected<MentorFocusTask, FocusTaskError> insert_focus_task(sqlite3* db,
                                                                 std::string_view scope,
                                                                 const NewFocusTask& task,
                                                                 std::string_view status) {
  auto stmt = db::Statement::prepare(
      db, with_columns("INSERT INTO mentor_focus_tasks (scope, subject_kind, subject_id, rule_id, "
                       "step, because, at_stake_cents, status) VALUES (?, 'invoice', ?, ?, ?, ?, "
                       "?, ?) RETURNING ",
                       ""));
  if (!stmt) {
    return std::unexpected(storage_failure(stmt.error()));
  }
  stmt->bind_text(1, scope).bind_text(2, task.subject_id).bind_text(3, task.rule_id);
  stmt->bind_text(4, task.step).bind_text(5, because_text(task.because));
  stmt->bind_int64(6, task.at_stake_cents).bind_text(7, status);
  auto row = db::read_one_typed_row(*stmt, read_focus_task_row);
  if (!row) {
    // A unique violation is an expected outcome with its own message for the user; any other
    // failure stays a database error with its detail.
    if (db::is_unique_violation(row.error())) {
      return std::unexpected(FocusTaskError{FocusTaskError::Kind::already_accepted});
    }
    return std::unexpected(storage_failure(row.error()));
  }
  return std::move(*row);
}

}  // namespace

std::string display_text(const FocusTaskError& error) {
  switch (error.kind) {
    case FocusTaskError::Kind::already_accepted:
      return "Dafür läuft bereits eine angenommene Aufgabe.";
    case FocusTaskError::Kind::not_open:
      return "Diese Aufgabe gibt es nicht, oder sie ist nicht mehr offen.";
    // Has no fixed sentence, so it leaves the switch for the detail text. Without a default case,
    // compilers can warn when a new kind is not handled.
    case FocusTaskError::Kind::database:
      break;
  }
  return error.detail;
}

// Stops at the first column that cannot be read and returns that error, so a half-filled task
// never gets out. The note, the resolved reason and the completion time may be NULL, as a freshly
// inserted task has none of them.
std::expected<MentorFocusTask, db::DbError> read_focus_task_row(const db::TypedColumns& row) {
  MentorFocusTask task;
  MIREVAST_TRY(task.id, row.integer("id"));
  MIREVAST_TRY(task.scope, row.text("scope"));
  MIREVAST_TRY(task.subject_kind, row.text("subject_kind"));
  MIREVAST_TRY(task.subject_id, row.text("subject_id"));
  MIREVAST_TRY(task.rule_id, row.text("rule_id"));
  MIREVAST_TRY(task.step, row.text("step"));
  MIREVAST_TRY(task.because, row.text("because"));
  MIREVAST_TRY(task.at_stake_cents, row.integer("at_stake_cents"));
  MIREVAST_TRY(task.status, row.text("status"));
  MIREVAST_TRY(task.outcome_note, row.optional_text("outcome_note"));
  MIREVAST_TRY(task.resolved_reason, row.optional_text("resolved_reason"));
  MIREVAST_TRY(task.decided_at, row.text("decided_at"));
  MIREVAST_TRY(task.completed_at, row.optional_text("completed_at"));
  return task;
}

// The reasons go out as the stored JSON text, a string inside the object rather than an array, so
// the receiver has to parse it once more. Absent values keep their key and are written as null.
Json serialize_focus_task(const MentorFocusTask& task) {
  return Json{{"id", task.id},
              {"scope", task.scope},
              {"subjectKind", task.subject_kind},
              {"subjectId", task.subject_id},
              {"ruleId", task.rule_id},
              {"step", task.step},
              {"because", task.because},
              {"atStakeCents", task.at_stake_cents},
              {"status", task.status},
              {"outcomeNote", or_null(task.outcome_note)},
              {"resolvedReason", or_null(task.resolved_reason)},
              {"decidedAt", task.decided_at},
              {"completedAt", or_null(task.completed_at)}};
}

std::expected<MentorFocusTask, FocusTaskError> accept_focus_task(sqlite3* db,
                                                                 std::string_view scope,
                                                                 const NewFocusTask& task) {
  return insert_focus_task(db, scope, task, "accepted");
}

std::expected<MentorFocusTask, FocusTaskError> decline_focus_task(sqlite3* db,
                                                                  std::string_view scope,
                                                                  const NewFocusTask& task) {
  return insert_focus_task(db, scope, task, "declined");
}

// Finds and changes the task in one statement. Completing an accepted task 7 returns its row as
// done; a second call matches nothing, since the status is no longer accepted, and gives not_open.
// An unknown id or one from another scope gives the same answer.
std::expected<MentorFocusTask, FocusTaskError> complete_focus_task(
    sqlite3* db, std::string_view scope, std::int64_t id, const std::optional<std::string>& note) {
  auto stmt = db::Statement::prepare(
      db, with_columns("UPDATE mentor_focus_tasks SET status = 'done', outcome_note = ?, "
                       "completed_at = datetime('now') WHERE id = ? AND scope = ? AND status = "
                       "'accepted' RETURNING ",
                       ""));
  if (!stmt) {
    return std::unexpected(storage_failure(stmt.error()));
  }
  // A blank note becomes NULL here, so the column never holds just white space.
  const std::optional<std::string> kept = outcome_note(note);
  stmt->bind_optional_text(1, kept).bind_int64(2, id).bind_text(3, scope);
  auto row = db::read_typed_row(*stmt, read_focus_task_row);
  if (!row) {
    return std::unexpected(storage_failure(row.error()));
  }
  // The statement ran without error but matched no row, which is why this is checked apart from
  // the failure above.
  if (!*row) {
    return std::unexpected(FocusTaskError{FocusTaskError::Kind::not_open});
  }
  return std::move(**row);
}

// Sets no order, so a caller must not rely on the one it happens to get.
std::expected<std::vector<MentorFocusTask>, db::DbError> list_accepted_invoice_tasks(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, with_columns("SELECT ",
                                                       " FROM mentor_focus_tasks WHERE scope = "
                                                       "? AND status = 'accepted' AND "
                                                       "subject_kind = 'invoice'")));
  stmt.bind_text(1, scope);
  return db::read_typed_rows(stmt, read_focus_task_row);
}

// Closes an accepted task with a reason in place of a user's note. When the task is no longer
// accepted, the result is an empty optional and not an error, so a task completed in the meantime
// keeps its done status.
std::expected<std::optional<MentorFocusTask>, db::DbError> resolve_focus_task(
    sqlite3* db, std::string_view reason, std::int64_t id, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, with_columns("UPDATE mentor_focus_tasks SET status = 'resolved', "
                                    "resolved_reason = ?, completed_at = datetime('now') WHERE id "
                                    "= ? AND scope = ? AND status = 'accepted' RETURNING ",
                                    "")));
  stmt.bind_text(1, reason).bind_int64(2, id).bind_text(3, scope);
  return db::read_typed_row(stmt, read_focus_task_row);
}

// Gives the latest accepted or declined decision for each pair of invoice and rule. Done and
// resolved tasks are filtered out before the ranking, so they do not hide an older decision: if
// task 3 was declined and the later task 5 is done, the result is the decline.
std::expected<FocusDecisions, db::DbError> latest_focus_decisions(sqlite3* db,
                                                                  std::string_view scope) {
  // The rows of each pair are numbered from the newest, the higher id winning when the times are
  // equal. The number is filtered in an outer query because SQL does not allow a window function
  // in WHERE.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "SELECT subject_id, rule_id, status, at_stake_cents FROM (SELECT subject_id, "
                   "rule_id, status, at_stake_cents, ROW_NUMBER() OVER (PARTITION BY subject_id, "
                   "rule_id ORDER BY decided_at DESC, id DESC) AS newest FROM mentor_focus_tasks "
                   "WHERE scope = ? AND subject_kind = 'invoice' AND status IN ('accepted', "
                   "'declined')) WHERE newest = 1"));
  stmt.bind_text(1, scope);
  FocusDecisions decisions;
  // Made once and read anew after each step, as it gives the values of the statement's current
  // row.
  const db::TypedColumns row(stmt);
  for (;;) {
    MIREVAST_TRY(const bool more, stmt.step());
    if (!more) {
      return decisions;
    }
    MIREVAST_TRY(std::string subject, row.text("subject_id"));
    MIREVAST_TRY(std::string rule, row.text("rule_id"));
    FocusDecision decision;
    MIREVAST_TRY(decision.status, row.text("status"));
    MIREVAST_TRY(decision.at_stake_cents, row.integer("at_stake_cents"));
    // The query leaves one row per pair, so no key comes up twice and nothing is dropped here.
    decisions.emplace(std::pair{std::move(subject), std::move(rule)}, std::move(decision));
  }
}

// The full history of the scope in every status, newest decision first; the id keeps the order
// stable when times are equal.
std::expected<std::vector<MentorFocusTask>, db::DbError> list_focus_tasks(sqlite3* db,
                                                                          std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, with_columns("SELECT ",
                                                                  " FROM mentor_focus_tasks WHERE "
                                                                  "scope = ? ORDER BY decided_at "
                                                                  "DESC, id DESC")));
  stmt.bind_text(1, scope);
  return db::read_typed_rows(stmt, read_focus_task_row);
}

}  // namespace mirevast::mentor
