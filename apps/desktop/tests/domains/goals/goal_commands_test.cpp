// The local goal commands: a goal created with its definition and no progress, the rules that
// refuse a target, a date or a period before anything is written, progress and definition kept
// apart, goals of another account invisible, and every write audited.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_list.hpp"
#include "domains/goals/goals_fixture.hpp"
#include "domains/goals/goals_store.hpp"

namespace mirevast::goals {
namespace {

// Returns the names in the order the object yields them. Compared with a vector, this pins the
// order of the fields as well as their presence.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) {
    out.push_back(key);
  }
  return out;
}

TEST_F(GoalCommandsTest, ACreatedGoalHasItsDefinitionAndNoProgress) {
  const Json goal = call("create_business_goal", march_goal());
  ASSERT_TRUE(goal.contains("id")) << goal.dump();
  EXPECT_EQ(keys(goal), (std::vector<std::string>{
                            "id", "organizationId", "title", "goalType", "targetMetric",
                            "targetValueCents", "currentValueCents", "progressRecordedAt", "scope",
                            "currency", "periodStart", "periodEnd", "createdAt"}));
  EXPECT_EQ(goal["organizationId"], 1);
  EXPECT_EQ(goal["title"], nullptr);
  EXPECT_EQ(goal["goalType"], "monthly_revenue");
  EXPECT_EQ(goal["targetMetric"], nullptr);
  EXPECT_EQ(goal["targetValueCents"], 500000);
  EXPECT_EQ(goal["currentValueCents"], 0);
  // Null means that no progress was ever recorded. A recorded zero has the same currentValueCents
  // of 0 but carries a time, so this field is what tells the two apart.
  EXPECT_EQ(goal["progressRecordedAt"], nullptr);
  EXPECT_EQ(goal["scope"], "local");
  EXPECT_EQ(goal["periodStart"], "2025-03-01");
  // Nineteen characters is the length of a date and a time to the second, as in "2025-03-01
  // 12:00:00", with no room for a fraction or a zone suffix.
  EXPECT_EQ(goal["createdAt"].get<std::string>().size(), 19u);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'goal_created' AND entity_type "
                  "= 'business_goal' AND scope = 'local' AND entity_id = " +
                  goal["id"].dump()),
            1);
  // The list must give back exactly the object the create answered, so both ways of reading a goal
  // agree on every field.
  EXPECT_EQ(call("list_business_goals"), Json::array({goal}));

  // A count goal keeps whatever currency text it was sent; the texts are not trimmed.
  const Json customers =
      call("create_business_goal",
           with(with(march_goal(), "targetMetric", "Kundinnen"), "title", " 20 "));
  EXPECT_EQ(customers["targetMetric"], "Kundinnen");
  EXPECT_EQ(customers["title"], " 20 ");
  EXPECT_EQ(customers["currency"], "EUR");
}

TEST_F(GoalCommandsTest, TheRulesRefuseBeforeAnythingIsWritten) {
  struct Case {
    Json args;
    std::string_view message;
  };
  // Ends thirty days before it begins. The first case below also sets its target to 0 and expects
  // the target's message, which fixes the order of the checks: target first, then period.
  const Json reversed =
      with(with(march_goal(), "periodStart", "2025-03-31"), "periodEnd", "2025-03-01");
  const Case cases[] = {
      {with(reversed, "targetValueCents", 0), "Der Zielwert muss größer als null sein."},
      {with(march_goal(), "targetValueCents", -5), "Der Zielwert muss größer als null sein."},
      {reversed, "Das Ende des Zeitraums liegt vor dem Beginn."},
      {with(march_goal(), "periodEnd", "2025-02-30"), "Kein gültiges Datum: 2025-02-30"},
      {with(march_goal(), "periodStart", "2025-3-1"), "Kein gültiges Datum: 2025-3-1"},
      {with(march_goal(), "periodStart", "01.03.2025"), "Kein gültiges Datum: 01.03.2025"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call("create_business_goal", c.args), message_of(c.message)) << c.args.dump();
  }
  // The update needs an existing goal, so one valid goal is created and the same cases run against
  // it with its id added. Each case carries the full definition, so only the broken rule can cause
  // the refusal.
  const Json goal = call("create_business_goal", march_goal());
  for (const Case& c : cases) {
    EXPECT_EQ(call("update_business_goal", with(c.args, "id", goal["id"])), message_of(c.message));
  }
  EXPECT_EQ(count("SELECT count(*) FROM business_goals"), 1);
  // The single entry belongs to the valid create. Refused creates and updates leave no audit
  // entry.
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 1);

  // The smallest target and a one-day period are goals.
  const Json day = call("create_business_goal",
                        with(with(march_goal(), "targetValueCents", 1), "periodEnd", "2025-03-01"));
  // This goal begins and ends on 2025-03-01: an end equal to the beginning is accepted, and only
  // an earlier one is refused.
  EXPECT_EQ(day["targetValueCents"], 1);
}

TEST_F(GoalCommandsTest, TheLatestPeriodIsListedFirst) {
  EXPECT_EQ(call("list_business_goals"), Json::array());
  // The starts are neither ascending nor descending, so an order by id would fail in either
  // direction. All three share one end date, which leaves the start to decide.
  for (const char* start : {"2025-01-01", "2025-06-01", "2025-03-01"}) {
    call("create_business_goal",
         with(with(march_goal(), "periodStart", start), "periodEnd", "2025-12-31"));
  }
  std::vector<std::string> starts;
  for (const Json& goal : call("list_business_goals")) {
    starts.push_back(goal["periodStart"]);
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"2025-06-01", "2025-03-01", "2025-01-01"}));
}

// The list is written straight from the rows; it must hold what goal_json writes over them,
// byte for byte, for every kind of value a goal holds.
TEST_F(GoalCommandsTest, TheListWritesEachGoalAsItsJsonFormDoes) {
  // Quotes, a backslash, an umlaut and a character outside the basic plane each take a different
  // path through JSON escaping.
  const Json named =
      call("create_business_goal",
           with(with(march_goal(), "title", "Ä \"Zitat\" \\ 😀"), "targetMetric", "Kundinnen"));
  ASSERT_TRUE(named.contains("id")) << named.dump();
  const Json plain = call("create_business_goal", with(march_goal(), "periodStart", "2025-03-02"));
  // Only one of the two goals gets progress, so the list has to write progressRecordedAt once as a
  // text and once as null.
  ASSERT_TRUE(call("record_business_goal_progress", {{"id", plain["id"]}, {"currentValueCents", 7}})
                  .contains("id"));
  live.exec("UPDATE business_goals SET currency = 'EUR' || char(9) || char(1) || char(10)");
  auto connection = live.pool().acquire().value();
  const auto goals = load_business_goals(connection.get(), "local").value();
  // Without two goals the comparison below could pass on two empty lists.
  ASSERT_EQ(goals.size(), 2u);

  // Takes the raw answer, because parsing it first would hide differences in escaping, spacing or
  // key order.
  EXPECT_EQ(commands.text("list_business_goals"), json_list(goals, goal_json).dump());

  // Text that is not UTF-8 is written with the replacement character, never as it is.
  live.exec("UPDATE business_goals SET title = 'Ziel ' || x'ff' WHERE id = " + plain["id"].dump());
  // The byte ff cannot occur in UTF-8. The changed goal stands at index 0 because it begins on 2
  // March, one day after the other, and later periods come first.
  EXPECT_EQ(call("list_business_goals").at(0)["title"], "Ziel \uFFFD");
}

TEST_F(GoalCommandsTest, ProgressAndDefinitionNeverOverwriteEachOther) {
  const Json goal = call("create_business_goal", with(march_goal(), "title", "Umsatz"));
  const Json id = goal["id"];
  const Json recorded =
      call("record_business_goal_progress", {{"id", id}, {"currentValueCents", 150000}});
  EXPECT_EQ(recorded["currentValueCents"], 150000);
  ASSERT_TRUE(recorded["progressRecordedAt"].is_string()) << recorded.dump();

  // The period moves, the title and metric are left out: both kept, and so is the progress.
  const Json moved = call("update_business_goal",
                          with(with(with(march_goal(), "id", id), "periodStart", "2025-04-01"),
                               "periodEnd", "2025-04-30"));
  EXPECT_EQ(moved["periodStart"], "2025-04-01");
  EXPECT_EQ(moved["title"], "Umsatz");
  EXPECT_EQ(moved["currentValueCents"], 150000);
  // The time must be the one from the recording. An update that refreshed it would make a moved
  // period look like new progress.
  EXPECT_EQ(moved["progressRecordedAt"], recorded["progressRecordedAt"]);
  EXPECT_EQ(moved["targetValueCents"], 500000);

  // A title sent replaces the stored one, the empty text too.
  const Json untitled =
      call("update_business_goal", with(with(march_goal(), "id", id), "title", ""));
  EXPECT_EQ(untitled["title"], "");

  EXPECT_EQ(call("record_business_goal_progress", {{"id", id}, {"currentValueCents", -1}}),
            message_of("Ein Fortschritt kann nicht negativ sein."));
  // Zero is a valid progress, unlike a negative value, and takes the value back from 150000. It
  // still counts as recorded, so the time is set.
  const Json zero = call("record_business_goal_progress", {{"id", id}, {"currentValueCents", 0}});
  EXPECT_EQ(zero["currentValueCents"], 0);
  EXPECT_TRUE(zero["progressRecordedAt"].is_string());
  // Progress is not capped at the target: 900000 is stored against a target of 500000.
  const Json above =
      call("record_business_goal_progress", {{"id", id}, {"currentValueCents", 900000}});
  EXPECT_EQ(above["currentValueCents"], 900000);

  EXPECT_EQ(audits("goal_created"), 1);
  // Two updates and three recordings went through: 150000, 0 and 900000. The refused -1 leaves no
  // entry, or the last count would be 4.
  EXPECT_EQ(audits("goal_updated"), 2);
  EXPECT_EQ(audits("goal_progress_recorded"), 3);
}

TEST_F(GoalCommandsTest, AGoalOfAnotherAccountIsUnknownHere) {
  // Both rows share organisation 1 with the device's own goals and differ only in scope, so the
  // scope is what keeps them out of the list.
  live.exec(
      "INSERT INTO business_goals (id, organization_id, goal_type, target_value_cents, "
      "period_start, period_end, scope) VALUES (7, 1, 'monthly_revenue', 100, '2025-01-01', "
      "'2025-01-31', 'cloud:o1'), (8, 1, 'monthly_revenue', 100, '2025-01-01', '2025-01-31', "
      "'unattributed')");
  EXPECT_EQ(call("list_business_goals"), Json::array());
  // Id 99 has no row at all. It gets the same message as 7 and 8, so the answer does not tell a
  // foreign goal from a missing one.
  for (const int id : {7, 8, 99}) {
    EXPECT_EQ(call("update_business_goal", with(march_goal(), "id", id)), message_of(kUnknownGoal));
    EXPECT_EQ(call("update_business_goal",
                   with(with(with(march_goal(), "id", id), "title", "T"), "targetMetric", "M")),
              message_of(kUnknownGoal));
    EXPECT_EQ(call("record_business_goal_progress", {{"id", id}, {"currentValueCents", 5}}),
              message_of(kUnknownGoal));
  }
  EXPECT_EQ(count("SELECT count(*) FROM business_goals WHERE current_value_cents <> 0 OR "
                  "goal_type <> 'monthly_revenue'"),
            0);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);
}

TEST_F(GoalCommandsTest, ADeletionIsRefusedAndAuditedUntilConfirmed) {
  const Json goal = call("create_business_goal", march_goal());
  const Json id = goal["id"];
  // A task hanging on the goal, so that the deletion further down can be seen to take its
  // dependants along.
  live.exec(
      "INSERT INTO mentor_tasks (organization_id, goal_id, rule_id, step, scope) VALUES (1, " +
      id.dump() + ", 'r1', 'Angebot schicken', 'local')");
  const Json refusal = message_of(
      "„delete_business_goal“ erfordert eine ausdrückliche Bestätigung (Risikostufe: high).");
  // Unconfirmed, even an id nobody has is refused, not looked up.
  for (const Json& target : {id, Json(999)}) {
    EXPECT_EQ(call("delete_business_goal", {{"id", target}, {"confirm", false}}), refusal);
    // A denied attempt is audited under the id that was asked for, even when no such goal exists.
    // The filter on that id keeps the count at 1 in both rounds.
    EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'goal_deleted' AND result = "
                    "'denied' AND risk_level = 'high' AND entity_id = " +
                    target.dump()),
              1);
  }
  EXPECT_EQ(call("list_business_goals").size(), 1u);

  EXPECT_EQ(call("delete_business_goal", {{"id", id}, {"confirm", true}}), nullptr);
  EXPECT_EQ(call("list_business_goals"), Json::array());
  // The task inserted above went with its goal; nothing is left pointing at a deleted id.
  EXPECT_EQ(count("SELECT count(*) FROM mentor_tasks"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'goal_deleted' AND result = "
                  "'success' AND scope = 'local'"),
            1);
  EXPECT_EQ(call("delete_business_goal", {{"id", id}, {"confirm", true}}),
            message_of(kUnknownGoal));

  // Another account's goal stays where it is.
  live.exec(
      "INSERT INTO business_goals (id, organization_id, goal_type, target_value_cents, "
      "period_start, period_end, scope) VALUES (70, 1, 'monthly_revenue', 100, '2025-01-01', "
      "'2025-01-31', 'cloud:o1')");
  EXPECT_EQ(call("delete_business_goal", {{"id", 70}, {"confirm", true}}),
            message_of(kUnknownGoal));
  EXPECT_EQ(count("SELECT count(*) FROM business_goals WHERE id = 70"), 1);
}

TEST_F(GoalCommandsTest, AWriteStandsWhenItsAuditEntryCannotBeWritten) {
  // The trigger aborts inserts into audit_logs only, so the goal's own write can succeed while its
  // audit entry fails.
  live.exec(
      "CREATE TRIGGER refuse_audit BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, "
      "'disk full'); END");
  // The create answers with the goal as usual, so a failed audit entry neither undoes the write
  // nor reaches the caller as an error.
  const Json goal = call("create_business_goal", march_goal());
  ASSERT_TRUE(goal.contains("id")) << goal.dump();
  const Json recorded =
      call("record_business_goal_progress", {{"id", goal["id"]}, {"currentValueCents", 10}});
  EXPECT_EQ(recorded["currentValueCents"], 10);
  EXPECT_EQ(count("SELECT count(*) FROM business_goals"), 1);
}

TEST_F(GoalCommandsTest, ArgumentsOfTheWrongTypeAreRefusedByTheCommandLayer) {
  // A target in cents must be a whole number. The refusal comes back as text, where a created goal
  // would be an object, and the test asks only that it name the argument, not for its exact
  // wording.
  const Json refused = call("create_business_goal", with(march_goal(), "targetValueCents", 12.5));
  EXPECT_TRUE(refused.is_string()) << refused.dump();
  EXPECT_NE(refused.get<std::string>().find("targetValueCents"), std::string::npos);
  EXPECT_TRUE(call("record_business_goal_progress", {{"id", 1}}).is_string());
  EXPECT_EQ(count("SELECT count(*) FROM business_goals"), 0);
}

}  // namespace
}  // namespace mirevast::goals
