#pragma once
// One pass of the background runner over the account's due jobs: for each, the slot due now and
// the slots it passed over, the job carried out (a failure is recorded as "Nicht ausgeführt: …"),
// and the slot claimed together with the next run. A job whose row does not read is reported once
// per run and skipped; a job deleted during the pass is skipped; a run that cannot be recorded is
// logged and the pass goes on, so that the runs recorded before it are still announced.

#include <cstddef>
#include <expected>

#include "domains/automation/automation_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::automation {

// The number of runs recorded; fails only when the scope or the due jobs cannot be read.
std::expected<std::size_t, AutomationError> run_due_automations(runtime::AppState& state);

}  // namespace mirevast::automation
