// The agent's mentor tool through the executor on a live database in the local scope: the
// counts and the advice as the mentor serialises it, the stored message with its run of blanks,
// and the mentor's refusal of a day that is no date.

#include <gtest/gtest.h>

#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::agent {
namespace {

class MentorArmsTest : public ::testing::Test {
 protected:
  MentorArmsTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
  }

  void goal(std::int64_t target, bool measured) {
    live.exec(
        "INSERT INTO business_goals (organization_id, scope, title, goal_type, "
        "target_value_cents, current_value_cents, progress_recorded_at, currency, "
        "period_start, period_end) VALUES (1, 'local', 'Umsatz', 'monthly_revenue', " +
        std::to_string(target) + ", 3000, " + (measured ? "datetime('now')" : "NULL") +
        ", 'EUR', '2025-01-01', '2025-01-31')");
  }

  mirevast::testing::LiveDatabase live;
  runtime::AppState state;
};

TEST_F(MentorArmsTest, CountsTheGoalsWithAndWithoutAStep) {
  goal(10000, true);
  goal(10000, false);
  const ToolOutcome outcome =
      testing::execute_tool(state, "mentor_advice", Json{{"today", "2025-01-16"}});
  ASSERT_EQ(outcome.status, OutcomeStatus::ok) << outcome.message;
  EXPECT_EQ(outcome.message,
            "2 Ziel(e) ausgewertet: 1 mit einem nächsten Schritt,                                  "
            "1 ohne — dort fehlt die Grundlage.");
  EXPECT_EQ(outcome.evidence["goals"], 2);
  EXPECT_EQ(outcome.evidence["with_recommendation"], 1);
  EXPECT_EQ(outcome.evidence["without_recommendation"], 1);
  ASSERT_EQ(outcome.evidence["advice"].size(), 2u);
  const Json& advice = outcome.evidence["advice"];
  EXPECT_NE(advice[0]["recommendation"].is_null(), advice[1]["recommendation"].is_null());
  EXPECT_EQ(advice[0].begin().key(), "goalId");
}

TEST_F(MentorArmsTest, ADayThatIsNoDateFailsWithTheMentorsText) {
  EXPECT_EQ(testing::execute_tool(state, "mentor_advice", Json{{"today", "16.01.2025"}}),
            failed_outcome("Kein gültiges Datum: 16.01.2025"));
  // Without a day the mentor judges today on this machine's calendar.
  EXPECT_EQ(testing::execute_tool(state, "mentor_advice", Json::object()).status,
            OutcomeStatus::ok);
}

}  // namespace
}  // namespace mirevast::agent
