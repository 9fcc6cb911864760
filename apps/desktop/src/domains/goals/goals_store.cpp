/*
 * Runs one prepared statement per operation on business_goals, with the organisation and the scope
 * bound into each. The statements for a single goal go through for_goal(), which binds the id,
 * organisation and scope; listing and inserting go through db::account_statement(). Placeholders
 * are numbered by hand, so the SQL text, the `first` offsets and bind_definition() must change
 * together. Writes other than the deletion use RETURNING and are read back through
 * read_goal_row().
 */
#include "domains/goals/goals_store.hpp"

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::goals {

namespace {

// Each ends with the one goal's condition: its id, the organisation, the scope.
constexpr std::string_view kGetGoal =
    "SELECT * FROM business_goals WHERE id = ? AND organization_id = ? AND scope = ?";
// Placeholders 1 to 7 are the definition in the order of bind_definition(), 8 to 10 the goal's
// condition. The progress columns are left out on purpose of the update: naming them here would
// overwrite what was recorded.
constexpr std::string_view kUpdateDefinition =
    "UPDATE business_goals SET title = ?, goal_type = ?, target_metric = ?, "
    "target_value_cents = ?, currency = ?, period_start = ?, period_end = ? WHERE id = ? AND "
    "organization_id = ? AND scope = ? RETURNING *";
// The value is placeholder 1 and the goal's condition starts at 2. datetime('now') is SQLite's UTC
// time in whole seconds, so two recordings within one second carry the same time.
constexpr std::string_view kSetProgress =
    "UPDATE business_goals SET current_value_cents = ?, progress_recorded_at = datetime('now') "
    "WHERE id = ? AND organization_id = ? AND scope = ? RETURNING *";
// Returns no row, so whether a goal was hit has to come from change_found_row() and not from
// reading a result.
constexpr std::string_view kDeleteGoal =
    "DELETE FROM business_goals WHERE id = ? AND organization_id = ? AND scope = ?";

// The statement with the goal's id, the organisation and the scope bound from `first` on.
std::expected<db::Statement, db::DbError> for_goal(sqlite3* db, std::string_view sql,
                                                   std::int64_t id, std::string_view scope,
                                                   int first) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  // Id, organisation and scope take three neighbouring places: with `first` 8 they are 8, 9 and
  // 10. A statement used here must keep that order at its end.
  stmt.bind_int64(first, id).bind_int64(first + 1, db::kDefaultOrganizationId);
  stmt.bind_text(first + 2, scope);
  return stmt;
}

// Fills seven neighbouring places, `first` to `first + 6`, in the column order shared by the
// INSERT and the UPDATE. A column added to a definition needs its place here and in both
// statements, and moves the offset that for_goal() gets in the update.
void bind_definition(db::Statement& stmt, int first, const GoalDefinition& goal) {
  stmt.bind_optional_text(first, goal.title)
      .bind_text(first + 1, goal.goal_type)
      .bind_optional_text(first + 2, goal.target_metric)
      .bind_int64(first + 3, goal.target_value_cents)
      .bind_text(first + 4, goal.currency)
      .bind_text(first + 5, goal.period_start)
      .bind_text(first + 6, goal.period_end);
}

}  // namespace

std::expected<std::vector<BusinessGoalRecord>, db::DbError> load_business_goals(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_statement(db,
                                                "SELECT * FROM business_goals WHERE "
                                                "organization_id = ? AND scope = ? ORDER BY "
                                                "period_start DESC",
                                                scope));
  return db::read_typed_rows(stmt, read_goal_row);
}

std::expected<BusinessGoalRecord, db::DbError> get_business_goal(sqlite3* db, std::int64_t id,
                                                                 std::string_view scope) {
  MIREVAST_TRY(auto stmt, for_goal(db, kGetGoal, id, scope, 1));
  return db::read_one_typed_row(stmt, read_goal_row);
}

std::expected<BusinessGoalRecord, db::DbError> insert_business_goal(sqlite3* db,
                                                                    std::string_view scope,
                                                                    const GoalDefinition& goal) {
  MIREVAST_TRY(auto stmt,
               db::account_statement(db,
                                     "INSERT INTO business_goals (organization_id, scope, title, "
                                     "goal_type, target_metric, target_value_cents, currency, "
                                     "period_start, period_end) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                     "RETURNING *",
                                     scope));
  // Of the nine placeholders the first two, organisation and scope, belong to account_statement(),
  // so the definition fills 3 to 9. The progress columns are not named and take the table's
  // defaults.
  bind_definition(stmt, 3, goal);
  return db::read_one_typed_row(stmt, read_goal_row);
}

std::expected<BusinessGoalRecord, db::DbError> update_business_goal_definition(
    sqlite3* db, std::int64_t id, std::string_view scope, const GoalDefinition& goal) {
  // The condition is bound at 8 before the definition at 1; the order of the two calls does not
  // matter, the ranges must only not overlap.
  MIREVAST_TRY(auto stmt, for_goal(db, kUpdateDefinition, id, scope, 8));
  bind_definition(stmt, 1, goal);
  return db::read_one_typed_row(stmt, read_goal_row);
}

std::expected<BusinessGoalRecord, db::DbError> set_business_goal_progress(
    sqlite3* db, std::int64_t id, std::string_view scope, std::int64_t value_cents) {
  MIREVAST_TRY(auto stmt, for_goal(db, kSetProgress, id, scope, 2));
  stmt.bind_int64(1, value_cents);
  return db::read_one_typed_row(stmt, read_goal_row);
}

std::expected<void, db::DbError> delete_business_goal_row(sqlite3* db, std::int64_t id,
                                                          std::string_view scope) {
  MIREVAST_TRY(auto stmt, for_goal(db, kDeleteGoal, id, scope, 1));
  return db::change_found_row(db, stmt);
}

}  // namespace mirevast::goals
