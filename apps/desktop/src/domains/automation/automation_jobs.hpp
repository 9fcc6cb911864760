#pragma once
// Setting up recurring jobs: creating one (its input checked in a fixed order, the first fault
// answering), listing, pausing, resuming (the "every" grid starts afresh from the moment of
// resuming; slots passed while paused are not made up) and deleting, all in the account's scope.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "domains/automation/automation_error.hpp"
#include "domains/automation/automation_records.hpp"
#include "domains/automation/schedule.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::automation {

struct NewJob {
  std::string kind;
  std::string title;
  std::string text;
  Schedule schedule;
};

std::expected<AutomationJob, AutomationError> create_job(runtime::AppState& state,
                                                         const NewJob& job);
std::expected<std::vector<AutomationJob>, AutomationError> list_jobs(runtime::AppState& state);
std::expected<AutomationJob, AutomationError> pause_job(runtime::AppState& state, std::int64_t id);
std::expected<AutomationJob, AutomationError> resume_job(runtime::AppState& state, std::int64_t id);
std::expected<void, AutomationError> delete_job(runtime::AppState& state, std::int64_t id);

}  // namespace mirevast::automation
