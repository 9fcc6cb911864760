#include "app/calendar_sync_loop.hpp"

#include <chrono>

#include "domains/calendar/calendar_error_commands.hpp"
#include "domains/calendar/feed_refresh.hpp"
#include "logging/logging.hpp"

namespace mirevast::app {

namespace {

constexpr std::chrono::seconds kFirstCalendarPass(20);
constexpr std::chrono::seconds kCalendarPassPeriod(900);

}  // namespace

void run_calendar_sync_pass(runtime::AppState& state) {
  auto synced = calendar::sync_all_calendar_subscriptions(state);
  if (!synced) {
    logging::warn(
        "mirevast::app::calendar_sync_loop",
        "calendar sync pass did not run: " + calendar::to_failure(synced.error()).message);
  }
}

std::unique_ptr<runtime::PeriodicLoop> start_calendar_sync_loop(runtime::AppState& state) {
  return std::make_unique<runtime::PeriodicLoop>(kFirstCalendarPass, kCalendarPassPeriod,
                                                 [&state] { run_calendar_sync_pass(state); });
}

}  // namespace mirevast::app
