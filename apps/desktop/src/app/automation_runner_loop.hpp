#pragma once
// The background runner of the recurring jobs: 10 seconds after start, then every 30 seconds, one
// pass over the account's due jobs. A pass that recorded runs is logged and announced to the
// front end ("mirevast://automation-ran" with the number); a pass that cannot run is logged at
// warn with the user's text of its error.

#include <cstddef>
#include <memory>

#include "runtime/app_state.hpp"
#include "runtime/periodic_loop.hpp"

namespace mirevast::app {

inline constexpr std::string_view kAutomationRanEvent = "mirevast://automation-ran";

// One pass and its report; the number of runs recorded (0 when the pass did not run).
std::size_t run_automation_pass(runtime::AppState& state);

// Runs until it is destroyed.
std::unique_ptr<runtime::PeriodicLoop> start_automation_runner(runtime::AppState& state);

}  // namespace mirevast::app
