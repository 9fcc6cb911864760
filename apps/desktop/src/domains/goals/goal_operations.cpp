/*
 * Runs goal reads and writes against the local database within the account scope of the current
 * request. A write checks its input, resolves the scope, takes a pooled connection, calls the
 * store and then records the audit entry; the first failing step returns its error and skips the
 * rest. Store errors are translated on the way out, with a missing row singled out as an unknown
 * goal. Deletion differs by settling the confirmation before the scope.
 */
#include "domains/goals/goal_operations.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/audit/action_tiers.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/goals/goal_rules.hpp"
#include "domains/goals/goals_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::goals {

namespace {

constexpr std::string_view kGoalEntity = "business_goal";

// A goal the store did not find in the scope is the user's "no such goal", not a failure.
template <typename T>
std::expected<T, GoalsError> known_goal(std::expected<T, db::DbError> result) {
  if (!result && result.error().kind == db::DbErrorKind::row_not_found) {
    return std::unexpected(goals_error(GoalsError::Kind::unknown_goal));
  }
  return from_result(std::move(result));
}

// The stored title and metric where the change leaves them out.
std::expected<GoalDefinition, GoalsError> merged_definition(sqlite3* db, std::int64_t id,
                                                            std::string_view scope,
                                                            GoalDefinition goal) {
  // With both optional fields given there is nothing to fill in, so the read is saved and a
  // missing goal is first noticed by the update itself. If only the title is given, the stored
  // metric is read and added, and the title stays as passed.
  if (goal.title && goal.target_metric) {
    return goal;
  }
  MIREVAST_TRY(const BusinessGoalRecord stored, known_goal(get_business_goal(db, id, scope)));
  // Tests for presence, not content: an empty title is a given one and is kept.
  if (!goal.title) {
    goal.title = stored.title;
  }
  if (!goal.target_metric) {
    goal.target_metric = stored.target_metric;
  }
  return goal;
}

}  // namespace

std::expected<std::string, GoalsError> goal_scope(runtime::AppState& state) {
  return from_result(account::require_write_scope(state));
}

std::expected<std::vector<BusinessGoalRecord>, GoalsError> list_business_goals(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, goal_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // Reading uses the write scope too, so the list holds goals from the same scope that the changes
  // below work in.
  return from_result(load_business_goals(connection.get(), scope));
}

std::expected<BusinessGoalRecord, GoalsError> create_business_goal(runtime::AppState& state,
                                                                   const GoalDefinition& goal) {
  // Checked first, so an invalid definition fails without resolving a scope or taking a
  // connection.
  MIREVAST_TRY(check_goal_definition(goal));
  MIREVAST_TRY(const std::string scope, goal_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(BusinessGoalRecord created,
               from_result(insert_business_goal(connection.get(), scope, goal)));
  // Comes after the insert because the entry needs the id the store assigned, and a failed insert
  // must leave no "goal_created" behind.
  audit::audit_committed_write(connection.get(), scope, "goal_created", kGoalEntity, created.id,
                               std::nullopt);
  return created;
}

std::expected<BusinessGoalRecord, GoalsError> update_business_goal(runtime::AppState& state,
                                                                   std::int64_t id,
                                                                   const GoalDefinition& goal) {
  MIREVAST_TRY(check_goal_definition(goal));
  MIREVAST_TRY(const std::string scope, goal_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  sqlite3* const db = connection.get();
  // The update gets a definition with the gaps filled, since passing the caller's version on would
  // hand the store absent fields. A goal outside the scope gives the same unknown-goal error from
  // this read as from the write below.
  MIREVAST_TRY(const GoalDefinition merged, merged_definition(db, id, scope, goal));
  MIREVAST_TRY(BusinessGoalRecord updated,
               known_goal(update_business_goal_definition(db, id, scope, merged)));
  audit::audit_committed_write(db, scope, "goal_updated", kGoalEntity, id, std::nullopt);
  return updated;
}

std::expected<BusinessGoalRecord, GoalsError> record_business_goal_progress(
    runtime::AppState& state, std::int64_t id, std::int64_t value_cents) {
  MIREVAST_TRY(check_progress(value_cents));
  MIREVAST_TRY(const std::string scope, goal_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // The scope goes to the store along with the id, so knowing another account's goal id is not
  // enough to set its progress.
  MIREVAST_TRY(BusinessGoalRecord recorded,
               known_goal(set_business_goal_progress(connection.get(), id, scope, value_cents)));
  audit::audit_committed_write(connection.get(), scope, "goal_progress_recorded", kGoalEntity, id,
                               std::nullopt);
  return recorded;
}

// Lets a caller ask for the confirmation text ahead of time, without touching the database; it
// names the same action as the deletion itself.
std::optional<std::string> missing_delete_confirmation(bool confirmed) {
  return audit::missing_confirmation(kDeleteGoalAction, confirmed);
}

std::expected<void, GoalsError> delete_business_goal(runtime::AppState& state, std::int64_t id,
                                                     bool confirmed) {
  // One description serves both the refusal check and the final audit entry, so the two cannot
  // name different actions or goals.
  const audit::Deletion deletion{kDeleteGoalAction, "goal_deleted", kGoalEntity, id};
  {
    // The inner block ends this connection's lifetime before the second one is acquired, so the
    // function does not hold two from the pool at once.
    MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
    MIREVAST_TRY(auto refused, from_result(audit::refuse_unconfirmed_deletion(
                                   connection.get(), deletion, confirmed)));
    // A text here means refused, and it becomes the error's detail; an empty optional lets the
    // deletion go on.
    if (refused) {
      return std::unexpected(goals_error(GoalsError::Kind::unconfirmed, std::move(*refused)));
    }
  }
  MIREVAST_TRY(const std::string scope, goal_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // An unknown goal returns from this line, so the deletion entry below is written only after the
  // store reported success.
  MIREVAST_TRY(known_goal(delete_business_goal_row(connection.get(), id, scope)));
  audit::audit_deletion(connection.get(), scope, deletion);
  return {};
}

}  // namespace mirevast::goals
