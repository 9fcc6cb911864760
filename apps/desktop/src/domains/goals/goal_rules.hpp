#pragma once
// What a goal must satisfy before anything is read, written or sent. A local goal, in this
// order: a target of at least one hundredth, a period of two real "YYYY-MM-DD" dates, an end not
// before the start (one day is a period). A hosted goal: a title that is not blank, a change
// that names something and no target of zero or below, and on both a deadline that is a real
// "YYYY-MM-DD" date and values the backend and the device can hold (finite, within
// kMostGoalHundredths hundredths). Progress may exceed the target but never fall below zero, on
// the device or in the cloud.

#include <cstdint>
#include <expected>

#include "domains/goals/goal_record.hpp"
#include "domains/goals/goal_rows.hpp"
#include "domains/goals/goals_error.hpp"

namespace mirevast::goals {

// 2^53: beyond it a double no longer holds every hundredth of a value.
inline constexpr double kMostGoalHundredths = 9007199254740992.0;

std::expected<void, GoalsError> check_goal_definition(const GoalDefinition& goal);

std::expected<void, GoalsError> check_progress(std::int64_t value_cents);
std::expected<void, GoalsError> check_cloud_progress(double value);

std::expected<void, GoalsError> check_cloud_title(std::string_view title);

// The title first, then the target's size and the deadline; a target below zero goes as given.
std::expected<void, GoalsError> check_new_cloud_goal(const NewCloudGoal& goal);

// The title first, then the target, then the deadline, then that anything changes at all.
std::expected<void, GoalsError> check_goal_changes(const GoalChanges& changes);

}  // namespace mirevast::goals
