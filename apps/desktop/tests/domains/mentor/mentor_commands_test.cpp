// The mentor's advice and a goal's tasks through the commands: the advice to the byte and again
// the same, the day refused before anything is read, and the decisions on a recommendation with
// their answers, refusals and the goal check.

#include <gtest/gtest.h>

#include "domains/mentor/mentor_fixture.hpp"

namespace mirevast::mentor {
namespace {

// Drives goals from creation through advice to decisions, with each call passing through the
// dispatcher to the live database. This constant is the recommendation as a front end sends it
// back; on_goal adds the goal it belongs to. Accept, decline and reopen find their task by goal
// and recommendation, whereas complete takes the id of a task. Its step text is deliberately not
// the one the advice would produce, since the commands take the wording they are sent.
const Json kBehind = {{"ruleId", "mentor.behind-pace"},
                      {"step", "Schritt wie gezeigt"},
                      {"because", Json::array({"obs.progress", "obs.pace"})}};

// Takes the arguments by value, so the shared kBehind stays without a goal id.
Json on_goal(Json args, std::int64_t goal_id) {
  args["goalId"] = goal_id;
  return args;
}

// The period runs from 1 to 31 January, 30 days apart, and on the 16th 15 remain. These are the
// figures 3000 of 10000 at half time, so 2000 are missing, or 1,33 a day.
TEST_F(MentorCommandsTest, TheAdviceOnAGoalToTheByteAndTheSameAgain) {
  const std::int64_t id = umsatz();
  const Json advice = call("mentor_advice", {{"today", "2025-01-16"}});
  ASSERT_TRUE(advice.is_array()) << advice.dump();
  ASSERT_EQ(advice.size(), 1u);
  const Json& entry = advice[0];
  EXPECT_EQ(entry["goalId"], id);
  EXPECT_EQ(entry["standing"], "actionable");
  std::vector<std::string> ids;
  for (const Json& observation : entry["observations"]) {
    ids.push_back(observation["id"]);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"obs.progress", "obs.time-left", "obs.pace"}));
  EXPECT_EQ(entry["observations"][0]["statement"], "„Umsatz“ steht bei 30,00 von 100,00 — 30 %.");
  EXPECT_EQ(entry["observations"][1]["statement"], "Noch 15 Tage im Zeitraum.");
  // Each evidence item says what it counts: the goal's money, and days as a count.
  EXPECT_EQ(entry["observations"][0]["evidence"][0],
            (Json{{"label", "Ist"},
                  {"valueCents", 3000},
                  {"source", "business_goals #" + std::to_string(id) + " · current_value_cents"},
                  {"unit", "money"}}));
  EXPECT_EQ(entry["observations"][1]["evidence"][0]["unit"], "count");
  EXPECT_EQ(entry["recommendation"]["step"],
            "„Umsatz“ liegt 20,00 hinter dem gleichmäßigen Verlauf. Nächster Schritt: die Lücke "
            "auf die verbleibenden 15 Tage aufteilen — 1,33 pro Tag.");
  EXPECT_EQ(entry["whyNot"], nullptr);
  // Reading advice must leave no trace that changes the next reading; the dumps are compared as
  // text, so key order counts too.
  EXPECT_EQ(call("mentor_advice", {{"today", "2025-01-16"}}).dump(), advice.dump());
}

// A goal made in the goals card has no title: the advice calls it by its type's German label,
// never by the stored type key.
TEST_F(MentorCommandsTest, AnUntitledGoalIsCalledByItsTypesLabel) {
  // No progress is recorded, so the advice has only the missing data to report, and that sentence
  // too must use the label.
  call("create_business_goal", {{"goalType", "monthly_revenue"},
                                {"targetValueCents", 10000},
                                {"currency", "EUR"},
                                {"periodStart", "2025-01-01"},
                                {"periodEnd", "2025-01-31"}});
  const Json advice = call("mentor_advice", {{"today", "2025-01-16"}});
  ASSERT_EQ(advice.size(), 1u) << advice.dump();
  EXPECT_EQ(advice[0]["observations"][0]["statement"],
            "Zu „Monatsumsatz“ liegen noch keine Daten vor, aus denen sich der Ist-Wert berechnen "
            "ließe.");
  EXPECT_EQ(advice.dump().find("monthly_revenue"), std::string::npos);
}

TEST_F(MentorCommandsTest, ADayThatIsNoDateIsRefusedAsSent) {
  // In turn: another notation, a day February lacks, a month without its leading zero, and a date
  // with a time behind it. The text is quoted back unchanged in the refusal.
  for (const char* day : {"16.01.2025", "2025-02-30", "2025-1-16", "2025-01-16T00:00"}) {
    const std::string refusal = std::string("Kein gültiges Datum: ") + day;
    EXPECT_EQ(call("mentor_advice", {{"today", day}}), message_of(refusal));
    EXPECT_EQ(call("mentor_focus", {{"today", day}}), message_of(refusal));
  }
  // The same call with a valid day gives an empty list, so the refusals above came from the day
  // and not from the lack of goals.
  EXPECT_EQ(call("mentor_advice", {{"today", "2025-01-16"}}), Json::array());
  // A goal whose period does not read is left out, the others are judged.
  umsatz();
  // Written straight to the table to get month 13 in as the end of a period. One such row must not
  // cost the other goals their advice.
  live.exec(
      "INSERT INTO business_goals (organization_id, scope, goal_type, target_value_cents, "
      "currency, period_start, period_end) VALUES (1, 'local', 'x', 100, 'EUR', "
      "'2025-01-01', '2025-13-01')");
  EXPECT_EQ(call("mentor_advice", {{"today", "2025-01-16"}}).size(), 1u);
}

TEST_F(MentorCommandsTest, AcceptingTwiceDecliningAnAcceptedTaskAndCompletingIt) {
  const std::int64_t id = umsatz();
  const Json accepted = call("mentor_accept_task", on_goal(kBehind, id));
  ASSERT_EQ(accepted["status"], "accepted") << accepted.dump();
  EXPECT_EQ(accepted["because"], R"(["obs.progress","obs.pace"])");
  EXPECT_NE(accepted["decidedAt"], nullptr);
  EXPECT_EQ(accepted["outcomeNote"], nullptr);
  // Accepting again returns the same task, with its first decision time, instead of adding a
  // second row. Declining does not undo it either: the accepted task comes back unchanged.
  EXPECT_EQ(call("mentor_accept_task", on_goal(kBehind, id)), accepted);
  EXPECT_EQ(call("mentor_decline_task", on_goal(kBehind, id)), accepted);
  EXPECT_EQ(count("SELECT count(*) FROM mentor_tasks"), 1);

  // A note of blanks only is stored as no note.
  const Json done = call("mentor_complete_task", {{"id", accepted["id"]}, {"outcomeNote", "   "}});
  EXPECT_EQ(done["status"], "done");
  EXPECT_EQ(done["outcomeNote"], nullptr);
  // Only an accepted task can be completed. This one is already done, so the new note is refused
  // and the answer names the status found.
  EXPECT_EQ(call("mentor_complete_task", {{"id", accepted["id"]}, {"outcomeNote", "  gut  "}}),
            message_of("Diese Aufgabe wurde nicht angenommen, also kann sie kein Ergebnis haben "
                       "(Status: done). Es wurde nichts geändert."));
  EXPECT_EQ(call("mentor_complete_task", {{"id", 999}}),
            message_of("Diese Aufgabe gibt es hier nicht."));
}

TEST_F(MentorCommandsTest, DeclinesStayAsHistoryAndReopeningMakesOneProposal) {
  const std::int64_t id = umsatz();
  // Each decline adds a row, unlike accepting, so the second has a higher id.
  const Json first = call("mentor_decline_task", on_goal(kBehind, id));
  const Json second = call("mentor_decline_task", on_goal(kBehind, id));
  EXPECT_EQ(first["status"], "declined");
  EXPECT_GT(second["id"], first["id"]);
  const Json reopened = call("mentor_reopen_task", on_goal(kBehind, id));
  EXPECT_EQ(reopened["status"], "proposed");
  EXPECT_EQ(reopened["decidedAt"], nullptr);
  // Reopening while a proposal is open returns that proposal, so repeated clicks do not pile up
  // rows.
  EXPECT_EQ(call("mentor_reopen_task", on_goal(kBehind, id)), reopened);
  // Accepting takes over the open proposal under its id. That leaves three rows: two declines and
  // this task.
  const Json accepted = call("mentor_accept_task", on_goal(kBehind, id));
  EXPECT_EQ(accepted["id"], reopened["id"]);
  EXPECT_EQ(accepted["status"], "accepted");

  const Json tasks = call("mentor_tasks_for_goal", {{"goalId", id}});
  ASSERT_EQ(tasks.size(), 3u);
  // The accepted task leads the list and the oldest decline closes it, still exactly as it was
  // first returned.
  EXPECT_EQ(tasks[0]["id"], accepted["id"]);
  EXPECT_EQ(tasks[2], first);
}

TEST_F(MentorCommandsTest, AGoalOfAnotherAccountOrNoneIsRefused) {
  // Organization 1 is also the one the local goals carry, so only the scope sets this goal apart.
  // The comma operator runs the insert before the highest id is read.
  const std::int64_t other =
      (live.exec("INSERT INTO business_goals (organization_id, scope, goal_type, "
                 "target_value_cents, currency, period_start, period_end) VALUES (1, "
                 "'cloud:o2', 'x', 100, 'EUR', '2025-01-01', '2025-01-31')"),
       live.integer("SELECT max(id) FROM business_goals"));
  const Json unknown = message_of("Dieses Ziel gibt es hier nicht.");
  // A goal of another account gets the same answer as an id that does not exist, so the reply does
  // not tell the two apart.
  for (const std::int64_t id : {std::int64_t{999}, other}) {
    EXPECT_EQ(call("mentor_accept_task", on_goal(kBehind, id)), unknown);
    EXPECT_EQ(call("mentor_decline_task", on_goal(kBehind, id)), unknown);
    EXPECT_EQ(call("mentor_reopen_task", on_goal(kBehind, id)), unknown);
    EXPECT_EQ(call("mentor_tasks_for_goal", {{"goalId", id}}), unknown);
  }
  // Checked after all refusals: none of them may leave a task behind.
  EXPECT_EQ(count("SELECT count(*) FROM mentor_tasks"), 0);
  // The step and the ids are the front end's: a list of anything but texts is refused.
  Json bad = on_goal(kBehind, umsatz());
  // The goal is real and the rest is valid, so the number in the list is the only ground for
  // refusal. The answer is a plain string rather than a task.
  bad["because"] = Json::array({1});
  EXPECT_TRUE(call("mentor_accept_task", bad).is_string());
}

}  // namespace
}  // namespace mirevast::mentor
