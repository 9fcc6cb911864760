#pragma once
// Carrying out a job, and what the user reads of its runs: a job's runs, the latest notices,
// marking one read, and a run started by hand. A manual run claims the slot "manual:" and the
// instant in milliseconds, so it never meets a scheduled slot; it runs a paused job too and never
// moves the next scheduled run. A manual run that fails leaves no trace.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "domains/automation/automation_error.hpp"
#include "domains/automation/automation_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::automation {

// At most this many notices are listed.
inline constexpr std::int64_t kNoticeLimit = 50;

// A reminder's notice, or the mentor check's digest; a kind this program does not know fails.
// Writes nothing.
std::expected<AutomationExecution, JobFailure> execute_automation_job(runtime::AppState& state,
                                                                      std::string_view scope,
                                                                      const AutomationJob& job,
                                                                      std::uint32_t missed);

std::expected<std::vector<AutomationRun>, AutomationError> job_runs(runtime::AppState& state,
                                                                    std::int64_t job_id);
std::expected<std::vector<AutomationRun>, AutomationError> latest_notices(runtime::AppState& state);
std::expected<void, AutomationError> mark_notice_read(runtime::AppState& state,
                                                      std::int64_t run_id);
std::expected<AutomationRun, AutomationError> run_job_now(runtime::AppState& state,
                                                          std::int64_t job_id);

}  // namespace mirevast::automation
