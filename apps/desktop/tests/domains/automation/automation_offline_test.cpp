// The runner of a signed-in account keeps its scope while the network is away: once the
// organisation was resolved for the stored session's user, a pass whose lookup cannot reach the
// backend still runs that account's due jobs, while the commands refuse as before.

#include <gtest/gtest.h>

#include "app/automation_runner_loop.hpp"
#include "automation_fakes.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "domains/automation/automation_scope.hpp"
#include "domains/automation/automation_service.hpp"

namespace mirevast::automation {
namespace {

class AutomationOfflineTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    state.service<AutomationService>().set_clock(clock);
  }

  std::shared_ptr<SetClock> clock = std::make_shared<SetClock>("2025-01-10T12:30:00Z");
};

TEST_F(AutomationOfflineTest, TheRunnerKeepsTheScopeLastResolvedForTheSessionsUser) {
  sign_in(account::kOlga);
  live.exec(
      "INSERT INTO automation_jobs (scope, kind, title, text, schedule, anchor_at, next_run_at, "
      "status) VALUES ('cloud:o1', 'reminder', 'Wasser', 'trinken', "
      "'{\"kind\":\"every\",\"minutes\":60}', '2025-01-10T06:00:00Z', '2025-01-10T12:00:00Z', "
      "'active')");
  EXPECT_EQ(app::run_automation_pass(state), 1u);

  point_settings_at("http://127.0.0.1:1");
  sign_in(account::kOlga);  // a new token, which no cached lookup knows
  EXPECT_FALSE(automation_scope(state)) << "the commands still need the network";
  clock->set("2025-01-10T13:00:00Z");
  EXPECT_EQ(app::run_automation_pass(state), 1u);
  EXPECT_EQ(live.integer("SELECT count(*) FROM automation_runs WHERE scope = 'cloud:o1'"), 2);

  sign_in(account::kOtto);  // another user: nothing remembered for him
  clock->set("2025-01-10T14:00:00Z");
  EXPECT_EQ(app::run_automation_pass(state), 0u);
}

}  // namespace
}  // namespace mirevast::automation
