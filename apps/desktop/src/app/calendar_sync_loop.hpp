#pragma once
// The background refresh of every enabled calendar feed of the current account: 20 seconds
// after start, then every 900 seconds. A pass that cannot run is logged at warn with the user's
// text of its error; nothing reaches the front end.

#include <memory>

#include "runtime/app_state.hpp"
#include "runtime/periodic_loop.hpp"

namespace mirevast::app {

// One pass: every enabled feed refreshed, the answer dropped, a failure logged.
void run_calendar_sync_pass(runtime::AppState& state);

// Runs until it is destroyed.
std::unique_ptr<runtime::PeriodicLoop> start_calendar_sync_loop(runtime::AppState& state);

}  // namespace mirevast::app
