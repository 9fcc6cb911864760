/*
 * Checks goals before they are stored or sent, and answers with the first rule broken. Local goals
 * are measured in whole hundredths, hosted ones in reals, so each has its own checks for
 * definition and progress, while both share the date check. The functions change nothing: a title
 * is trimmed here just to test it, and the caller trims the one it sends.
 */
#include "domains/goals/goal_rules.hpp"

#include <cmath>

#include "base/calendar_date.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::goals {

namespace {

// The refused text travels with the error, so the message can name it.
std::expected<void, GoalsError> check_date(const std::string& text) {
  if (!base::parse_calendar_date(text)) {
    return std::unexpected(goals_error(GoalsError::Kind::invalid_date, text));
  }
  return {};
}

std::expected<void, GoalsError> check_optional_date(const std::optional<std::string>& text) {
  return text ? check_date(*text) : std::expected<void, GoalsError>();
}

// A value a hosted goal may carry: a finite number the device's goals could take as well.
std::expected<void, GoalsError> check_cloud_size(double value) {
  // The finite test is needed on its own because NaN compares false with any limit. The absolute
  // value bounds large negative numbers too. 9e13 gives 9e15 hundredths and passes; 1e14 gives
  // 1e16 and is refused.
  if (!std::isfinite(value) || std::abs(value) * 100.0 > kMostGoalHundredths) {
    return std::unexpected(goals_error(GoalsError::Kind::value_too_large));
  }
  return {};
}

}  // namespace

std::expected<void, GoalsError> check_goal_definition(const GoalDefinition& goal) {
  if (goal.target_value_cents < 1) {
    return std::unexpected(goals_error(GoalsError::Kind::target_not_positive));
  }
  // Both dates have to be proved well formed before they are compared as texts below.
  MIREVAST_TRY(check_date(goal.period_start));
  MIREVAST_TRY(check_date(goal.period_end));
  // Dates of this one form sort as their texts do.
  if (goal.period_end < goal.period_start) {
    return std::unexpected(goals_error(GoalsError::Kind::period_reversed));
  }
  return {};
}

std::expected<void, GoalsError> check_progress(std::int64_t value_cents) {
  if (value_cents < 0) {
    return std::unexpected(goals_error(GoalsError::Kind::progress_negative));
  }
  return {};
}

std::expected<void, GoalsError> check_cloud_progress(double value) {
  // NaN is not below zero, so it passes this test and is refused by the size check that follows.
  if (value < 0) {
    return std::unexpected(goals_error(GoalsError::Kind::progress_negative));
  }
  return check_cloud_size(value);
}

std::expected<void, GoalsError> check_cloud_title(std::string_view title) {
  if (base::trim_white_space(title).empty()) {
    return std::unexpected(goals_error(GoalsError::Kind::title_blank));
  }
  return {};
}

std::expected<void, GoalsError> check_new_cloud_goal(const NewCloudGoal& goal) {
  MIREVAST_TRY(check_cloud_title(goal.title));
  // Zero and negative targets pass here, unlike in check_goal_changes; just the size is bounded.
  if (goal.target_value) {
    MIREVAST_TRY(check_cloud_size(*goal.target_value));
  }
  return check_optional_date(goal.deadline);
}

std::expected<void, GoalsError> check_goal_changes(const GoalChanges& changes) {
  if (changes.title) {
    MIREVAST_TRY(check_cloud_title(*changes.title));
  }
  if (changes.target_value) {
    if (*changes.target_value <= 0) {
      return std::unexpected(goals_error(GoalsError::Kind::cloud_target_not_positive));
    }
    MIREVAST_TRY(check_cloud_size(*changes.target_value));
  }
  MIREVAST_TRY(check_optional_date(changes.deadline));
  // With no member present the checks above have nothing to refuse, so an empty change ends here.
  if (changes.empty()) {
    return std::unexpected(goals_error(GoalsError::Kind::nothing_to_change));
  }
  return {};
}

}  // namespace mirevast::goals
