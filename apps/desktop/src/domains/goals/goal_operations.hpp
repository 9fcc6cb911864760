#pragma once
// The local goal operations that the goal commands and the agent run alike: each resolves the
// account scope of the request after its own checks, writes through the goal store, and records
// an audit entry for every write. A goal belongs to the scope it was created in; one of another
// account is "unknown" here. These writes are not refused in the shipped build: goals are kept
// on the device in every mode.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "domains/goals/goal_record.hpp"
#include "domains/goals/goals_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::goals {

// The write scope of the request, trimmed; an empty one and the marker of rows without owner
// are refused.
std::expected<std::string, GoalsError> goal_scope(runtime::AppState& state);

std::expected<std::vector<BusinessGoalRecord>, GoalsError> list_business_goals(
    runtime::AppState& state);

std::expected<BusinessGoalRecord, GoalsError> create_business_goal(runtime::AppState& state,
                                                                   const GoalDefinition& goal);

// An absent title or target metric keeps the stored one; a given text, an empty one included,
// replaces it. The progress is never touched.
std::expected<BusinessGoalRecord, GoalsError> update_business_goal(runtime::AppState& state,
                                                                   std::int64_t id,
                                                                   const GoalDefinition& goal);

// The value is the current standing, not an increment.
std::expected<BusinessGoalRecord, GoalsError> record_business_goal_progress(
    runtime::AppState& state, std::int64_t id, std::int64_t value_cents);

// Refused unless confirmed while the action's risk tier asks for a confirmation; the refusal is
// audited as denied. A confirmed deletion removes the goal and its mentor tasks.
std::expected<void, GoalsError> delete_business_goal(runtime::AppState& state, std::int64_t id,
                                                     bool confirmed);

// The tier's text when deleting a goal needs a confirmation that was not given; none otherwise.
std::optional<std::string> missing_delete_confirmation(bool confirmed);

}  // namespace mirevast::goals
