#include "app/automation_runner_loop.hpp"

#include <chrono>
#include <string>

#include "base/json.hpp"
#include "domains/automation/automation_error_commands.hpp"
#include "domains/automation/automation_runner.hpp"
#include "logging/logging.hpp"

namespace mirevast::app {

namespace {

constexpr std::chrono::seconds kFirstAutomationPass(10);
constexpr std::chrono::seconds kAutomationPassPeriod(30);
constexpr std::string_view kTarget = "mirevast::app::automation_runner_loop";

}  // namespace

std::size_t run_automation_pass(runtime::AppState& state) {
  auto recorded = automation::run_due_automations(state);
  if (!recorded) {
    logging::warn(kTarget, "automation pass did not run: " +
                               automation::to_failure(recorded.error()).message);
    return 0;
  }
  if (*recorded > 0) {
    logging::info(kTarget, "automation runs recorded", {{"runs", std::to_string(*recorded)}});
    if (state.events) {
      state.events->emit(kAutomationRanEvent, Json(*recorded));
    }
  }
  return *recorded;
}

std::unique_ptr<runtime::PeriodicLoop> start_automation_runner(runtime::AppState& state) {
  return std::make_unique<runtime::PeriodicLoop>(kFirstAutomationPass, kAutomationPassPeriod,
                                                 [&state] { run_automation_pass(state); });
}

}  // namespace mirevast::app
