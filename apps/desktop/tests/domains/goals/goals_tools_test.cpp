// The agent's goal tools on the device's one goal store, signed out in the shipped mode: a goal
// created in the owner's units for the period from today, its progress and target kept apart,
// the questions and refusals before anything is written, the list the model sees, and a whole
// run from the proposal through the owner's approval.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <string>
#include <utility>

#include "assistant/agent/agent_doubles.hpp"
#include "assistant/agent/agent_tasks.hpp"
#include "base/calendar_date.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "domains/goals/goals_fixture.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::agent {
namespace {

using testing::execute_tool;

// The end a goal gets when no deadline is given. Converting year/month/last to a full date picks
// the real last day, so any day in February 2024 yields 2024-02-29. It starts from the same local
// date that the tests expect as periodStart.
std::string this_month_end() {
  const auto today = *base::parse_calendar_date(base::local_today());
  return base::calendar_date_text(
      std::chrono::year_month_day{today.year() / today.month() / std::chrono::last});
}

// Built on the fixture of the goal commands, so a tool writes and a command reads back from the
// same state. This shows that both work on one store.
class GoalArmsTest : public goals::GoalCommandsTest {
 protected:
  ToolOutcome run(std::string_view tool, Json arguments) {
    return execute_tool(state, tool, std::move(arguments));
  }

  // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. With no
  // goal it returns null instead of indexing an empty array, and the test goes on to report its
  // own mismatches.
  Json only_goal() {
    const Json goals = call("list_business_goals");
    EXPECT_EQ(goals.size(), 1u) << goals.dump();
    return goals.empty() ? Json() : goals[0];
  }
};

TEST_F(GoalArmsTest, AGoalIsCreatedInTheOwnersUnitsAndItsProgressAndTargetKeptApart) {
  // The tool takes the target in whole units while the store keeps cents: 5000 here becomes the
  // 500000 checked below.
  const ToolOutcome created = run("goal_create", {{"title", "Umsatz"}, {"target_value", 5000}});
  ASSERT_EQ(created.status, OutcomeStatus::ok) << created.message;
  EXPECT_EQ(created.message, "Ziel „Umsatz“ angelegt.");
  const Json goal = only_goal();
  const std::string id = goal["id"].dump();
  // The evidence gives the id as text although the store holds a number, and the later calls pass
  // that text back. The deadline was not given, so it falls on the end of the current month.
  EXPECT_EQ(created.evidence, (Json{{"goal_id", id},
                                    {"title", "Umsatz"},
                                    {"target_metric", nullptr},
                                    {"target_value", 5000.0},
                                    {"deadline", this_month_end()},
                                    {"store", "local"}}));
  EXPECT_EQ(goal["goalType"], "custom");
  EXPECT_EQ(goal["targetValueCents"], 500000);
  EXPECT_EQ(goal["currency"], "EUR");
  EXPECT_EQ(goal["periodStart"], base::local_today());
  EXPECT_EQ(goal["scope"], "local");
  EXPECT_EQ(audits("goal_created"), 1);

  const ToolOutcome progress = run("goal_update_progress", {{"id", id}, {"current_value", 1200}});
  // The message writes 1200 without decimals, while the evidence holds the floating-point values.
  EXPECT_EQ(progress,
            ok_outcome("„Umsatz“ steht jetzt bei 1200 von 5000.", Json{{"goal_id", id},
                                                                       {"title", "Umsatz"},
                                                                       {"current_value", 1200.0},
                                                                       {"target_value", 5000.0},
                                                                       {"store", "local"}}));

  // The currency is not something this tool changes, so sending it alone counts as naming no
  // change and leads to a question. The audit count at the end confirms that nothing was written.
  EXPECT_EQ(run("goal_update", {{"id", id}, {"currency", "USD"}}),
            missing_fields_outcome("Was soll sich an dem Ziel ändern?",
                                   {"target_value", "title", "deadline"}));
  // The id may be a number as well as text, and period_end is taken as the deadline. The target of
  // 6000.5 is stored as 600050 cents.
  const ToolOutcome changed =
      run("goal_update",
          {{"id", std::stoll(id)}, {"target_value", 6000.5}, {"period_end", "2099-12-31"}});
  ASSERT_EQ(changed.status, OutcomeStatus::ok) << changed.message;
  EXPECT_EQ(changed.message, "Ziel „Umsatz“ geändert. Vorgabe jetzt 6000.5.");
  EXPECT_EQ(changed.evidence["current_value"], 1200.0);
  EXPECT_EQ(changed.evidence["deadline"], "2099-12-31");
  // Read back through the command to see what was really stored: the progress of 1200 is still
  // there as 120000 cents, and the title survived a change that did not mention it.
  const Json stored = only_goal();
  EXPECT_EQ(stored["targetValueCents"], 600050);
  EXPECT_EQ(stored["currentValueCents"], 120000);
  EXPECT_EQ(stored["periodEnd"], "2099-12-31");
  EXPECT_EQ(stored["title"], "Umsatz");
  EXPECT_EQ(audits("goal_progress_recorded"), 1);
  EXPECT_EQ(audits("goal_updated"), 1);
}

TEST_F(GoalArmsTest, TheMeasuredQuantityNamesTheGoalTypeOrMakesACustomGoal) {
  // "monthly_payouts" is a known goal type, so it becomes the type and leaves the metric null.
  // "Kunden" is not, so the second goal is custom and keeps the word as its metric.
  run("goal_create", {{"title", "A"}, {"target_value", 1}, {"target_metric", "monthly_payouts"}});
  run("goal_create", {{"title", "B"},
                      {"target_value", 20},
                      {"target_metric", "Kunden"},
                      {"deadline", "2099-01-31"},
                      {"description", "ignoriert"}});
  Json goals = call("list_business_goals");
  ASSERT_EQ(goals.size(), 2u) << goals.dump();
  // Both goals begin today, so their starts do not decide which is listed first. The swap puts A
  // in front and lets the checks below use fixed positions.
  if (goals[0]["title"] != "A") {
    std::swap(goals[0], goals[1]);
  }
  EXPECT_EQ(goals[0]["goalType"], "monthly_payouts");
  EXPECT_EQ(goals[0]["targetMetric"], nullptr);
  EXPECT_EQ(goals[0]["targetValueCents"], 100);
  EXPECT_EQ(goals[1]["goalType"], "custom");
  EXPECT_EQ(goals[1]["targetMetric"], "Kunden");
  EXPECT_EQ(goals[1]["periodEnd"], "2099-01-31");
}

TEST_F(GoalArmsTest, QuestionsAndRefusalsComeBeforeAnythingIsWritten) {
  struct Case {
    std::string_view tool;
    Json arguments;
    ToolOutcome outcome;
  };
  const std::string not_positive = "Der Zielwert muss größer als null sein.";
  const std::string unknown = "Dieses Ziel gibt es hier nicht.";
  // What is missing or of the wrong type, such as "5000" as text, leads to a question; a value
  // that breaks a rule is a failure. A target of 0.004 is 0.4 cents, less than the store can hold,
  // and counts as not positive. The target of -5 for the absent id 999 gets the target's message,
  // so values are checked before the goal is looked up, while "abc" is answered like an unknown
  // id.
  const Case cases[] = {
      {"goal_create",
       {{"title", "  "}, {"target_value", 5}},
       missing_fields_outcome("Wie soll das Ziel heißen?", {"title"})},
      {"goal_create",
       {{"title", "Umsatz"}, {"target_value", "5000"}},
       missing_fields_outcome("Welchen Zielwert soll das Ziel haben?", {"target_value"})},
      {"goal_create", {{"title", "Umsatz"}, {"target_value", 0}}, failed_outcome(not_positive)},
      {"goal_create", {{"title", "Umsatz"}, {"target_value", 0.004}}, failed_outcome(not_positive)},
      {"goal_create",
       {{"title", "Umsatz"}, {"target_value", 1e300}},
       failed_outcome("Dieser Wert ist zu groß für ein Ziel.")},
      {"goal_create",
       {{"title", "Umsatz"}, {"target_value", 5}, {"deadline", "2025-02-30"}},
       failed_outcome("Kein gültiges Datum: 2025-02-30")},
      {"goal_create",
       {{"title", "Umsatz"}, {"target_value", 5}, {"deadline", "2000-01-01"}},
       failed_outcome("Das Ende des Zeitraums liegt vor dem Beginn.")},
      {"goal_update",
       {{"title", "x"}},
       missing_fields_outcome("Welches Ziel? Ich brauche seine ID aus der Zielliste.", {"id"})},
      {"goal_update", {{"id", "abc"}, {"title", "x"}}, failed_outcome(unknown)},
      {"goal_update", {{"id", "999"}, {"title", "x"}}, failed_outcome(unknown)},
      {"goal_update",
       {{"id", "999"}, {"target_value", -5}},
       failed_outcome("Der Zielwert muss größer als null sein — nichts wurde geändert.")},
      {"goal_update_progress",
       {{"id", "999"}, {"current_value", "12"}},
       missing_fields_outcome("Welcher Stand ist jetzt erreicht?", {"current_value"})},
      {"goal_update_progress", {{"id", "x1"}, {"current_value", 12}}, failed_outcome(unknown)},
      {"goal_update_progress", {{"id", "999"}, {"current_value", 12}}, failed_outcome(unknown)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(execute_tool(state, c.tool, c.arguments), c.outcome) << c.arguments.dump();
  }
  EXPECT_EQ(count("SELECT count(*) FROM business_goals"), 0);

  run("goal_create", {{"title", "Umsatz"}, {"target_value", 50}});
  const std::string id = only_goal()["id"].dump();
  EXPECT_EQ(run("goal_update_progress", {{"id", id}, {"current_value", -1}}),
            failed_outcome("Ein Fortschritt kann nicht negativ sein."));
  // Still null, so the refused -1 did not mark the goal as having progress.
  EXPECT_EQ(only_goal()["progressRecordedAt"], nullptr);
}

TEST_F(GoalArmsTest, TheListShowsFiftyOfThisAccountsGoalsLatestPeriodFirst) {
  // Sixty different starts in months of 28 days, which keeps every date valid: day 28 gives
  // 2024-01-28, day 29 gives 2024-02-01 and day 60 gives 2024-03-04.
  for (int day = 1; day <= 60; ++day) {
    const std::string start =
        fmt::format("2024-{:02}-{:02}", 1 + (day - 1) / 28, 1 + (day - 1) % 28);
    call("create_business_goal", goals::with(goals::with(goals::march_goal(), "periodStart", start),
                                             "periodEnd", "2025-12-31"));
  }
  // Belongs to another account and begins later than all the others. If the scope were ignored, it
  // would head the list and raise the count to 61.
  live.exec(
      "INSERT INTO business_goals (organization_id, scope, goal_type, target_value_cents, "
      "currency, period_start, period_end) VALUES (1, 'cloud:o9', 'x', 1, 'EUR', '2030-01-01', "
      "'2030-12-31')");
  const ToolOutcome listed = run("goal_list", Json::object());
  ASSERT_EQ(listed.status, OutcomeStatus::ok) << listed.message;
  EXPECT_TRUE(listed.message.starts_with("60 Ziel(e). Die ersten 50 sind hier aufgeführt"))
      << listed.message;
  // The count covers all goals of the account, not just the fifty shown, so the model can tell
  // that the list was cut.
  EXPECT_EQ(listed.evidence["count"], 60);
  EXPECT_EQ(listed.evidence["shown"], 50);
  EXPECT_EQ(listed.evidence["has_more"], true);
  EXPECT_EQ(listed.evidence["store"], "local");
  const Json& first = listed.evidence["items"][0];
  // The latest start, that of day 60, comes first. The id is not known beforehand and is compared
  // with itself; the check after this one settles that it is text.
  EXPECT_EQ(first, (Json{{"id", first["id"]},
                         {"type", "monthly_revenue"},
                         {"target_value_cents", 500000},
                         {"currency", "EUR"},
                         {"period_start", "2024-03-04"},
                         {"period_end", "2025-12-31"}}));
  EXPECT_TRUE(first["id"].is_string());
}

// A run needs a signed-in account; its goals are the device's, in the account's scope.
class SignedInGoalArmsTest : public account::HostedAccountTest {
 protected:
  // A skip inside the base SetUp returns only from that function, so this one has to ask for it
  // before signing in.
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    sign_in(account::kOlga);
  }
};

TEST_F(SignedInGoalArmsTest, AnApprovedGoalOfAScriptedRunLandsInTheOwnersList) {
  // Used for both the model's call and the owner's approval, so the approval names exactly the
  // call that was proposed.
  const Json arguments = {{"title", "Umsatz"}, {"target_value", 5000}};
  // The first reply proposes the call c1, and the second closes the run once the tool has been
  // carried out.
  testing::ScriptedModel model({
      testing::calls_reply({{"c1", "goal_create", arguments}}, "Ich lege es an."),
      ModelReply{"Angelegt.", {}},
  });
  TaskSetup setup;
  // Both runs get their model from this function. It captures the scripted model by reference, so
  // that model has to outlive both of them.
  setup.model = [&](runtime::AppState&) -> std::expected<std::unique_ptr<AgentModel>, AgentError> {
    return std::make_unique<testing::BorrowedModel>(model);
  };
  auto paused = run_agent_task(state, {"Umsatzziel 5000", std::nullopt, {}, std::nullopt}, setup);
  ASSERT_TRUE(paused) << describe(paused.error());
  ASSERT_EQ((*paused)["status"], "awaiting_confirmation") << paused->dump();
  // The run has stopped at the proposal, and nothing may be in the store before the owner decides.
  EXPECT_EQ(commands.call("list_business_goals"), Json::array());

  const ConfirmationInput approve{"c1", "goal_create", arguments, Decision::approve};
  // The second run has no request text. It resumes by the id of the paused run and brings the
  // decision on c1 along.
  auto approved = run_agent_task(
      state, {"", (*paused)["runId"].get<std::string>(), {approve}, std::nullopt}, setup);
  ASSERT_TRUE(approved) << describe(approved.error());
  const Json& step = (*approved)["steps"].back();
  EXPECT_EQ(step["status"], "ok") << step.dump();
  EXPECT_EQ(step["message"], "Ziel „Umsatz“ angelegt.");
  const Json goals = commands.call("list_business_goals");
  ASSERT_EQ(goals.size(), 1u) << goals.dump();
  EXPECT_EQ(goals[0]["title"], "Umsatz");
  // The same tool stored "local" while signed out. Here the goal takes the scope of the signed-in
  // account's organisation, and the list command reads that scope too.
  EXPECT_EQ(goals[0]["scope"], "cloud:o1");
  EXPECT_EQ(goals[0]["targetValueCents"], 500000);
}

}  // namespace
}  // namespace mirevast::agent
