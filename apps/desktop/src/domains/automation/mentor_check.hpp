#pragma once
// The mentor check: the account's focus list turned into a digest that names only what is new
// since the job's last recorded run. The job's memory holds the keys of the focus items seen
// then; a memory that does not read as a list of texts counts as empty, so all is new.

#include <expected>
#include <string_view>

#include "domains/automation/automation_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::automation {

// Writes nothing: the caller records outcome, notice and memory with the run.
std::expected<AutomationExecution, JobFailure> run_mentor_automation_job(runtime::AppState& state,
                                                                         std::string_view scope,
                                                                         const AutomationJob& job,
                                                                         std::string_view note);

}  // namespace mirevast::automation
