/*
 * Loads the account's goals and turns each into the figures that assess_goal judges for the given
 * day. mentor_advice checks the day, then finds the scope, then runs assess_goals and keeps only
 * the advice. assess_goals also returns the goal names, for callers that need them.
 */
#include "domains/mentor/mentor_advice.hpp"

#include <algorithm>

#include "base/calendar_date.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/goals/goal_label.hpp"
#include "domains/goals/goals_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::mentor {

namespace {

// Signed, negative when to lies before from. Going through sys_days counts real calendar days:
// 2024-02-28 to 2024-03-01 is 2.
std::int64_t days_between(std::chrono::year_month_day from, std::chrono::year_month_day to) {
  return (std::chrono::sys_days(to) - std::chrono::sys_days(from)).count();
}

std::optional<GoalFigures> goal_figures(const goals::BusinessGoalRecord& goal,
                                        std::chrono::year_month_day today) {
  const auto start = base::parse_calendar_date(goal.period_start);
  const auto end = base::parse_calendar_date(goal.period_end);
  if (!start || !end) {
    return std::nullopt;
  }
  // Filled by position, so the order must match GoalFigures. A period from 1 to 31 January has 30
  // days, the end day not counted extra; an end before the start gives 0. The record count is only
  // a flag here: 1 once progress was recorded, otherwise 0.
  return GoalFigures{goals::goal_name(goal),
                     goal.id,
                     goal.target_value_cents,
                     goal.current_value_cents,
                     days_between(today, *end),
                     std::max<std::int64_t>(days_between(*start, *end), 0),
                     goal.progress_recorded_at ? 1 : 0,
                     goal.target_metric ? EvidenceUnit::quantity : EvidenceUnit::money};
}

}  // namespace

std::expected<std::string, MentorError> mentor_scope(runtime::AppState& state) {
  return from_result(account::require_write_scope(state));
}

std::expected<std::chrono::year_month_day, MentorError> read_day(std::string_view text) {
  const auto day = base::parse_calendar_date(text);
  if (!day) {
    return std::unexpected(mentor_error(MentorError::Kind::invalid_date, std::string(text)));
  }
  return *day;
}

std::expected<std::vector<GoalAssessment>, MentorError> assess_goals(
    runtime::AppState& state, std::string_view scope, std::chrono::year_month_day today) {
  // The connection has to stay alive through the load, which works on its raw handle.
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto goals, from_result(goals::load_business_goals(connection.get(), scope)));
  std::vector<GoalAssessment> assessments;
  assessments.reserve(goals.size());
  for (const goals::BusinessGoalRecord& goal : goals) {
    if (auto figures = goal_figures(goal, today)) {
      assessments.push_back({figures->goal_name, assess_goal(*figures)});
    }
  }
  return assessments;
}

std::expected<std::vector<GoalAdvice>, MentorError> mentor_advice(runtime::AppState& state,
                                                                  std::string_view today) {
  MIREVAST_TRY(const auto day, read_day(today));
  MIREVAST_TRY(const std::string scope, mentor_scope(state));
  MIREVAST_TRY(auto assessments, assess_goals(state, scope, day));
  std::vector<GoalAdvice> advice;
  advice.reserve(assessments.size());
  // Taken by non-const reference so that the advice can be moved out; the names are dropped with
  // the vector.
  for (GoalAssessment& assessment : assessments) {
    advice.push_back(std::move(assessment.advice));
  }
  return advice;
}

}  // namespace mirevast::mentor
