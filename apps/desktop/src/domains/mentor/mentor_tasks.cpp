/*
 * Carries each answer to a goal's recommendation from the app state to the task store. Every entry
 * point first resolves the account scope, then takes a pooled connection, and stops at the first
 * step that fails. Deciding, reopening and listing also check that the goal belongs to that scope
 * before they touch a task. Errors of the store are turned into MentorError on the way out.
 */
#include "domains/mentor/mentor_tasks.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/goals/goals_store.hpp"
#include "domains/mentor/mentor_advice.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::mentor {

namespace {

// A goal of another account, a deleted goal and an id that never existed read alike.
std::expected<void, MentorError> check_goal(sqlite3* db, std::int64_t goal_id,
                                            std::string_view scope) {
  auto goal = goals::get_business_goal(db, goal_id, scope);
  // Tested ahead of the general error below, so that a missing goal is told as unknown_goal and
  // not as a database failure.
  if (!goal && goal.error().kind == db::DbErrorKind::row_not_found) {
    return std::unexpected(mentor_error(MentorError::Kind::unknown_goal));
  }
  if (!goal) {
    return std::unexpected(mentor_error(goal.error()));
  }
  return {};
}

// The task to decide, proposed for the request unless the user's answer meets an open one.
std::expected<MentorTask, MentorError> task_to_decide(sqlite3* db, std::string_view scope,
                                                      const TaskRequest& request) {
  MIREVAST_TRY(TaskProposal proposal, from_result(propose_task(db, scope, request)));
  // For created and already_open the proposal carries an open task. Here it carries the old
  // declined row, which decide_task would refuse, so an open one is fetched or made instead.
  if (proposal.kind == TaskProposal::Kind::declined_before) {
    // Declined on the same evidence, yet asked for explicitly: the answer counts all the same.
    return from_result(open_or_create_task(db, scope, request));
  }
  return std::move(proposal.task);
}

}  // namespace

std::expected<MentorTask, MentorError> decide_mentor_task(runtime::AppState& state,
                                                          const TaskRequest& request, bool accept) {
  MIREVAST_TRY(const std::string scope, mentor_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  sqlite3* const db = connection.get();
  MIREVAST_TRY(check_goal(db, request.goal_id, scope));
  MIREVAST_TRY(MentorTask task, task_to_decide(db, scope, request));
  // Checked before the accept flag is looked at, so a repeated acceptance answers the same row
  // instead of a not_proposed refusal.
  if (task.status == "accepted") {
    return task;
  }
  return decision_result(decide_task(db, task.id, scope, accept));
}

std::expected<MentorTask, MentorError> reopen_mentor_task(runtime::AppState& state,
                                                          const TaskRequest& request) {
  MIREVAST_TRY(const std::string scope, mentor_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(check_goal(connection.get(), request.goal_id, scope));
  return from_result(open_or_create_task(connection.get(), scope, request));
}

std::expected<MentorTask, MentorError> complete_mentor_task(
    runtime::AppState& state, std::int64_t id, const std::optional<std::string>& note) {
  MIREVAST_TRY(const std::string scope, mentor_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // The task is found by id and scope alone, so no goal is checked here.
  return decision_result(complete_task(connection.get(), id, scope, note));
}

std::expected<std::vector<MentorTask>, MentorError> mentor_tasks_for_goal(runtime::AppState& state,
                                                                          std::int64_t goal_id) {
  MIREVAST_TRY(const std::string scope, mentor_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(check_goal(connection.get(), goal_id, scope));
  // Since the goal was checked above, an empty list means a known goal without tasks.
  return from_result(list_tasks_for_goal(connection.get(), scope, goal_id));
}

}  // namespace mirevast::mentor
