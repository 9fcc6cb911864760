/*
 * Stores goal recommendations as rows of mentor_tasks and moves them from proposed to accepted or
 * declined, and from accepted to done. propose_task and open_or_create_task both look for an open
 * row, then insert with conflicts ignored, and read the winner's row if another request was
 * faster. decide_task and complete_task name the required status in the update itself and work out
 * the reason afterwards if no row changed. Reads and updates are bound to scope and organisation,
 * so a task of another account looks like a missing one.
 */
#include "domains/mentor/mentor_task_store.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "domains/mentor/decision_text.hpp"

namespace mirevast::mentor {

namespace {

// read_task_row asks for these columns by name, so a field added there has to be added here too.
constexpr std::string_view kTaskColumns =
    "id, organization_id, scope, goal_id, rule_id, step, because, status, outcome_note, "
    "proposed_at, decided_at, completed_at";

// The condition goes into the SQL as it stands. Pass fixed text with placeholders and bind the
// values.
std::string select_where(std::string_view condition) {
  return std::string("SELECT ") + std::string(kTaskColumns) + " FROM mentor_tasks WHERE " +
         std::string(condition);
}

// The statement with scope, organisation, goal and rule bound from 1 on.
std::expected<db::Statement, db::DbError> for_rule(sqlite3* db, std::string_view sql,
                                                   std::string_view scope, std::int64_t goal_id,
                                                   std::string_view rule_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  // The SQL handed in must list its placeholders in exactly this order, because they are bound by
  // position.
  stmt.bind_text(1, scope).bind_int64(2, db::kDefaultOrganizationId).bind_int64(3, goal_id);
  stmt.bind_text(4, rule_id);
  return stmt;
}

// Ordered by the time of the decision. datetime('now') has a resolution of one second, so the
// higher id settles a tie. A done task still counts by the time it was accepted, since
// complete_task leaves decided_at alone.
std::expected<std::optional<MentorTask>, db::DbError> latest_decided_task(
    sqlite3* db, std::string_view scope, std::int64_t goal_id, std::string_view rule_id) {
  MIREVAST_TRY(auto stmt,
               for_rule(db,
                        select_where("scope = ? AND organization_id = ? AND goal_id = ? AND "
                                     "rule_id = ? AND status IN ('declined', 'accepted', 'done') "
                                     "ORDER BY decided_at DESC, id DESC LIMIT 1"),
                        scope, goal_id, rule_id));
  return db::read_typed_row(stmt, read_task_row);
}

// The new row's id; none when an open task of the rule already holds the unique index.
std::expected<std::optional<std::int64_t>, db::DbError> insert_task(sqlite3* db,
                                                                    std::string_view scope,
                                                                    const TaskRequest& request,
                                                                    std::string_view because) {
  // Status and proposal time are not named, so the table's defaults fill them; decide_task later
  // finds the row only if that status is 'proposed'.
  MIREVAST_TRY(auto stmt,
               db::account_statement(db,
                                     "INSERT INTO mentor_tasks (organization_id, scope, goal_id, "
                                     "rule_id, step, because) VALUES (?, ?, ?, ?, ?, ?) ON "
                                     "CONFLICT DO NOTHING RETURNING id",
                                     scope));
  // Binding starts at 3: the first two placeholders, organisation and scope, are left to
  // account_statement.
  stmt.bind_int64(3, request.goal_id).bind_text(4, request.rule_id).bind_text(5, request.step);
  stmt.bind_text(6, because);
  MIREVAST_TRY(const bool inserted, stmt.step());
  // With ON CONFLICT DO NOTHING a skipped insert returns no row, which is how the conflict shows;
  // it is not an error.
  if (!inserted) {
    return std::nullopt;
  }
  // The id is copied out before the statement moves on, as a column can be read only while its row
  // is current.
  const std::int64_t id = stmt.column_int64(0);
  MIREVAST_TRY(stmt.run());
  return id;
}

// The open row another request created between the look-up and the insert.
std::expected<MentorTask, db::DbError> open_after_conflict(sqlite3* db, std::string_view scope,
                                                           const TaskRequest& request) {
  MIREVAST_TRY(auto open, find_open_task(db, scope, request.goal_id, request.rule_id));
  // The conflicting row may have been declined or completed since the insert was skipped. Then
  // there is no open row left, and the caller gets a row-not-found error instead of a second
  // attempt.
  if (!open) {
    return std::unexpected(db::row_not_found_error());
  }
  return std::move(*open);
}

std::expected<MentorTask, db::DbError> insert_or_open(sqlite3* db, std::string_view scope,
                                                      const TaskRequest& request,
                                                      std::string_view because) {
  MIREVAST_TRY(const auto id, insert_task(db, scope, request, because));
  if (!id) {
    return open_after_conflict(db, scope, request);
  }
  // Read back so that the caller also gets the values the table filled in.
  return get_task(db, *id, scope);
}

// Why an update changed no row: the id is not in the scope, or the row has another status.
MentorTaskError unchanged_reason(sqlite3* db, std::int64_t id, std::string_view scope,
                                 MentorTaskError::Kind wrong_status) {
  // Reads the row again after the failed update. Declining a task that is already done gives
  // wrong_status with the detail "done", which display_text puts into its sentence.
  auto task = get_task(db, id, scope);
  if (task) {
    return {wrong_status, task->status};
  }
  if (task.error().kind == db::DbErrorKind::row_not_found) {
    return {MentorTaskError::Kind::not_found, {}};
  }
  return {MentorTaskError::Kind::database, task.error().message};
}

// Runs the update bound by the caller; the row after it, or why it changed nothing.
std::expected<MentorTask, MentorTaskError> changed_task(sqlite3* db, db::Statement& stmt,
                                                        std::int64_t id, std::string_view scope,
                                                        MentorTaskError::Kind wrong_status) {
  if (auto ran = stmt.run(); !ran) {
    return std::unexpected(MentorTaskError{MentorTaskError::Kind::database, ran.error().message});
  }
  // sqlite3_changes reports on the connection's latest completed write, so no other write may come
  // between the run and this check.
  if (sqlite3_changes(db) == 0) {
    return std::unexpected(unchanged_reason(db, id, scope, wrong_status));
  }
  auto task = get_task(db, id, scope);
  // A missing row is reported as a database error here, since the update has just matched it.
  if (!task) {
    return std::unexpected(MentorTaskError{MentorTaskError::Kind::database, task.error().message});
  }
  return std::move(*task);
}

// Converts the prepare error to MentorTaskError, so that MIREVAST_TRY can pass it on in functions
// that return that type.
std::expected<db::Statement, MentorTaskError> prepared(sqlite3* db, std::string_view sql) {
  auto stmt = db::Statement::prepare(db, sql);
  if (!stmt) {
    return std::unexpected(MentorTaskError{MentorTaskError::Kind::database, stmt.error().message});
  }
  return std::move(*stmt);
}

}  // namespace

std::string display_text(const MentorTaskError& error) {
  switch (error.kind) {
    case MentorTaskError::Kind::not_proposed:
      return "Diese Aufgabe steht nicht mehr zur Entscheidung (Status: " + error.detail +
             "). Es wurde nichts geändert.";
    case MentorTaskError::Kind::not_accepted:
      return "Diese Aufgabe wurde nicht angenommen, also kann sie kein Ergebnis haben (Status: " +
             error.detail + "). Es wurde nichts geändert.";
    case MentorTaskError::Kind::not_found:
      return "Diese Aufgabe gibt es hier nicht.";
    case MentorTaskError::Kind::database:
      break;
  }
  return error.detail;
}

// The first column that cannot be read ends the function with its error, so no half-filled task
// gets out. Decision time, completion time and note are optional because a proposed task has none
// of them yet.
std::expected<MentorTask, db::DbError> read_task_row(const db::TypedColumns& row) {
  MentorTask task;
  MIREVAST_TRY(task.id, row.integer("id"));
  MIREVAST_TRY(task.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(task.scope, row.text("scope"));
  MIREVAST_TRY(task.goal_id, row.integer("goal_id"));
  MIREVAST_TRY(task.rule_id, row.text("rule_id"));
  MIREVAST_TRY(task.step, row.text("step"));
  MIREVAST_TRY(task.because, row.text("because"));
  MIREVAST_TRY(task.status, row.text("status"));
  MIREVAST_TRY(task.outcome_note, row.optional_text("outcome_note"));
  MIREVAST_TRY(task.proposed_at, row.text("proposed_at"));
  MIREVAST_TRY(task.decided_at, row.optional_text("decided_at"));
  MIREVAST_TRY(task.completed_at, row.optional_text("completed_at"));
  return task;
}

Json serialize_mentor_task(const MentorTask& task) {
  return Json{{"id", task.id},
              {"organizationId", task.organization_id},
              {"scope", task.scope},
              {"goalId", task.goal_id},
              {"ruleId", task.rule_id},
              {"step", task.step},
              {"because", task.because},
              {"status", task.status},
              {"outcomeNote", or_null(task.outcome_note)},
              {"proposedAt", task.proposed_at},
              {"decidedAt", or_null(task.decided_at)},
              {"completedAt", or_null(task.completed_at)}};
}

std::expected<std::optional<MentorTask>, db::DbError> find_open_task(sqlite3* db,
                                                                     std::string_view scope,
                                                                     std::int64_t goal_id,
                                                                     std::string_view rule_id) {
  // Without ORDER BY or LIMIT, this relies on the unique index to leave no more than one open row
  // per rule and goal.
  MIREVAST_TRY(auto stmt,
               for_rule(db,
                        select_where("scope = ? AND organization_id = ? AND goal_id = ? AND "
                                     "rule_id = ? AND status IN ('proposed', 'accepted')"),
                        scope, goal_id, rule_id));
  return db::read_typed_row(stmt, read_task_row);
}

std::expected<MentorTask, db::DbError> get_task(sqlite3* db, std::int64_t id,
                                                std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, select_where("id = ? AND scope = ? AND organization_id = ?")));
  // The binding order differs from for_rule: here the id comes first and the organisation last.
  stmt.bind_int64(1, id).bind_text(2, scope).bind_int64(3, db::kDefaultOrganizationId);
  return db::read_one_typed_row(stmt, read_task_row);
}

std::expected<std::vector<MentorTask>, db::DbError> list_tasks_for_goal(sqlite3* db,
                                                                        std::string_view scope,
                                                                        std::int64_t goal_id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, select_where("scope = ? AND organization_id = ? AND "
                                                       "goal_id = ? ORDER BY proposed_at DESC, "
                                                       "id DESC")));
  // A goal's tasks come back in every status, newest proposal first, with the higher id first for
  // equal times.
  stmt.bind_text(1, scope).bind_int64(2, db::kDefaultOrganizationId).bind_int64(3, goal_id);
  return db::read_typed_rows(stmt, read_task_row);
}

std::expected<TaskProposal, db::DbError> propose_task(sqlite3* db, std::string_view scope,
                                                      const TaskRequest& request) {
  using Kind = TaskProposal::Kind;
  // An open task wins over everything else: it is returned as it is, even if the new request words
  // its step or reasons differently.
  MIREVAST_TRY(auto open, find_open_task(db, scope, request.goal_id, request.rule_id));
  if (open) {
    return TaskProposal{Kind::already_open, std::move(*open)};
  }
  // Rendered once, so that the comparison with the stored text and the insert use the same form.
  const std::string because = because_text(request.because);
  MIREVAST_TRY(auto latest, latest_decided_task(db, scope, request.goal_id, request.rule_id));
  // Only the latest decision counts. If it declined reasons A, proposing A again creates nothing,
  // while reasons B create a new task. If B was then declined as well, A may be proposed again. A
  // done task with the same reasons does not block a new one.
  if (latest && latest->status == "declined" && latest->because == because) {
    return TaskProposal{Kind::declined_before, std::move(*latest)};
  }
  MIREVAST_TRY(const auto id, insert_task(db, scope, request, because));
  // Another request inserted the row after the look-up above, so the result is the same as if it
  // had been found there.
  if (!id) {
    MIREVAST_TRY(auto found, open_after_conflict(db, scope, request));
    return TaskProposal{Kind::already_open, std::move(found)};
  }
  MIREVAST_TRY(auto created, get_task(db, *id, scope));
  return TaskProposal{Kind::created, std::move(created)};
}

// Unlike propose_task, this does not look at earlier decisions: a recommendation declined before
// with the same reasons still gets a new row.
std::expected<MentorTask, db::DbError> open_or_create_task(sqlite3* db, std::string_view scope,
                                                           const TaskRequest& request) {
  MIREVAST_TRY(auto open, find_open_task(db, scope, request.goal_id, request.rule_id));
  if (open) {
    return std::move(*open);
  }
  return insert_or_open(db, scope, request, because_text(request.because));
}

std::expected<MentorTask, MentorTaskError> decide_task(sqlite3* db, std::int64_t id,
                                                       std::string_view scope, bool accept) {
  // The status test and the change are one statement, so of two decisions on the same task the
  // first takes effect and the second changes no row and ends as not_proposed.
  MIREVAST_TRY(auto stmt,
               prepared(db,
                        "UPDATE mentor_tasks SET status = ?, decided_at = datetime('now') WHERE "
                        "id = ? AND scope = ? AND organization_id = ? AND status = 'proposed'"));
  stmt.bind_text(1, accept ? "accepted" : "declined").bind_int64(2, id).bind_text(3, scope);
  stmt.bind_int64(4, db::kDefaultOrganizationId);
  return changed_task(db, stmt, id, scope, MentorTaskError::Kind::not_proposed);
}

std::expected<MentorTask, MentorTaskError> complete_task(sqlite3* db, std::int64_t id,
                                                         std::string_view scope,
                                                         const std::optional<std::string>& note) {
  // Only an accepted task can be completed. One that is still proposed changes nothing and yields
  // not_accepted with the detail "proposed", and completing a task twice fails the same way with
  // "done".
  MIREVAST_TRY(auto stmt,
               prepared(db,
                        "UPDATE mentor_tasks SET status = 'done', completed_at = datetime('now'), "
                        "outcome_note = ? WHERE id = ? AND scope = ? AND organization_id = ? AND "
                        "status = 'accepted'"));
  // The note is stored in the form outcome_note gives it, and NULL is written when that is empty
  // of a value.
  const std::optional<std::string> kept = outcome_note(note);
  stmt.bind_optional_text(1, kept).bind_int64(2, id).bind_text(3, scope);
  stmt.bind_int64(4, db::kDefaultOrganizationId);
  return changed_task(db, stmt, id, scope, MentorTaskError::Kind::not_accepted);
}

}  // namespace mirevast::mentor
