#pragma once
// The user's answers to the mentor's recommendation for a goal: take it on, turn it down, open
// it again, report it done, list a goal's tasks. The step and the observation ids are stored as
// the front end sent them, as they were shown. An accepted task is never declined afterwards:
// a decline of it answers the accepted task unchanged. Nothing here assesses a goal again.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "domains/mentor/mentor_error.hpp"
#include "domains/mentor/mentor_task_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::mentor {

std::expected<MentorTask, MentorError> decide_mentor_task(runtime::AppState& state,
                                                          const TaskRequest& request, bool accept);

// The open task of the goal and rule, or a new proposed one with the step sent now.
std::expected<MentorTask, MentorError> reopen_mentor_task(runtime::AppState& state,
                                                          const TaskRequest& request);

std::expected<MentorTask, MentorError> complete_mentor_task(runtime::AppState& state,
                                                            std::int64_t id,
                                                            const std::optional<std::string>& note);

std::expected<std::vector<MentorTask>, MentorError> mentor_tasks_for_goal(runtime::AppState& state,
                                                                          std::int64_t goal_id);

}  // namespace mirevast::mentor
