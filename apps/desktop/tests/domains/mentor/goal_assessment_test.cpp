// The judgement of one goal against a day: the worked example to the byte, the cases with no
// step, the edges of the period and of the tolerance, and amounts at the ends of the 64-bit range.

#include "domains/mentor/goal_assessment.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace mirevast::mentor {
namespace {

// Builds the figures most of these tests start from: a target of 100,00 over 30 days, with the
// days left and the current value varied per case. Each test passes such figures to assess_goal
// and reads the standing, the observations and either a recommendation or a reason why there is
// none. The expected value follows the share of the period that has passed, and the gap to it is
// weighed against a tolerance of a tenth of the target. Amounts are in hundredths throughout, day
// counts in evidence included.
GoalFigures umsatz(std::int64_t days_left, std::int64_t current = 3000) {
  return {"Umsatz", 7, 10000, current, days_left, 30, 1};
}

// The sign has to be written apart from the digits: -50 has a whole part of 0, which would lose
// it. The minimum has no positive counterpart in 64 bits, so negating it as it stands would
// overflow.
TEST(FormatHundredths, WritesTheMagnitudeWithTwoDigits) {
  EXPECT_EQ(format_hundredths(123456), "1234,56");
  EXPECT_EQ(format_hundredths(5), "0,05");
  EXPECT_EQ(format_hundredths(0), "0,00");
  EXPECT_EQ(format_hundredths(-50), "-0,50");
  EXPECT_EQ(format_hundredths(std::numeric_limits<std::int64_t>::min()), "-92233720368547758,08");
  EXPECT_EQ(format_hundredths(std::numeric_limits<std::int64_t>::max()), "92233720368547758,07");
}

// 15 of 30 days have passed, so 5000 of 10000 is expected. With 3000 reached the gap is 2000,
// above the tolerance of 1000, and 2000 / 15 gives 1,33 a day.
TEST(AssessGoal, TheWorkedExampleIsBehindPace) {
  const GoalAdvice advice = assess_goal(umsatz(15));
  EXPECT_EQ(advice.standing, Standing::actionable);
  ASSERT_EQ(advice.observations.size(), 3u);
  EXPECT_EQ(advice.observations[0].statement, "„Umsatz“ steht bei 30,00 von 100,00 — 30 %.");
  EXPECT_EQ(advice.observations[0].evidence[0].source, "business_goals #7 · current_value_cents");
  EXPECT_EQ(advice.observations[1].statement, "Noch 15 Tage im Zeitraum.");
  // Days share the hundredths scale of amounts: 15 days are held as 1500.
  EXPECT_EQ(advice.observations[1].evidence[0].value_cents, 1500);
  EXPECT_EQ(advice.observations[2].statement,
            "Bei gleichmäßigem Verlauf wären zu diesem Zeitpunkt 50,00 erreicht.");
  EXPECT_EQ(advice.observations[2].evidence[0].source,
            "berechnet: 50 % des Zeitraums vergangen (15 von 30 Tagen)");
  ASSERT_TRUE(advice.recommendation);
  EXPECT_EQ(advice.recommendation->rule_id, "mentor.behind-pace");
  EXPECT_EQ(advice.recommendation->step,
            "„Umsatz“ liegt 20,00 hinter dem gleichmäßigen Verlauf. Nächster Schritt: die Lücke "
            "auf die verbleibenden 15 Tage aufteilen — 1,33 pro Tag.");
  // The reasons are listed in their own order, pace before time left, which differs from the order
  // of the observations above.
  EXPECT_EQ(advice.recommendation->because,
            (std::vector<std::string>{"obs.progress", "obs.pace", "obs.time-left"}));
  EXPECT_FALSE(advice.why_not);
  // Judging the same figures twice must give identical bytes, so nothing may depend on a clock or
  // on unordered output.
  EXPECT_EQ(goal_advice_json(advice).dump(), goal_advice_json(assess_goal(umsatz(15))).dump());
}

TEST(AssessGoal, NoStepWithoutATargetOrAMeasurement) {
  // Both the target and the measurement are lacking here, and the answer names the target: that
  // check comes first and leaves no observations.
  GoalFigures no_target = umsatz(15);
  no_target.target = 0;
  no_target.evaluated_records = 0;
  const GoalAdvice without_target = assess_goal(no_target);
  EXPECT_EQ(without_target.standing, Standing::insufficient);
  EXPECT_TRUE(without_target.observations.empty());
  EXPECT_EQ(without_target.why_not,
            "Für „Umsatz“ ist noch kein Zielwert hinterlegt. Ohne Ziel gibt es nichts, woran sich "
            "ein nächster Schritt messen ließe.");
  EXPECT_EQ(goal_advice_json(without_target)["recommendation"], nullptr);

  // The 9000 must not be judged: with zero evaluated records the current value counts as never
  // measured, however good it looks.
  GoalFigures unmeasured = umsatz(15, 9000);
  unmeasured.evaluated_records = 0;
  const GoalAdvice never = assess_goal(unmeasured);
  EXPECT_EQ(never.standing, Standing::insufficient);
  ASSERT_EQ(never.observations.size(), 1u);
  EXPECT_EQ(never.observations[0].id, "obs.evidence-missing");
  EXPECT_EQ(never.observations[0].evidence[0].source, "keine");
  // A count of records, not an amount: the page must not write it as "0,00".
  EXPECT_EQ(observation_json(never.observations[0])["evidence"][0]["unit"], "count");
  // The goal's unit reaches the evidence, so a goal that counts customers is not shown as money.
  GoalFigures customers = umsatz(15);
  customers.unit = EvidenceUnit::quantity;
  EXPECT_EQ(observation_json(assess_goal(customers).observations[0])["evidence"][1]["unit"],
            "quantity");
  EXPECT_FALSE(never.recommendation);
  EXPECT_TRUE(never.why_not);
}

TEST(AssessGoal, TheEdgesOfThePeriodAndOfTheTolerance) {
  struct Case {
    const char* name;
    GoalFigures goal;
    std::string_view rule;
    std::string_view step_part;
  };
  // The last day counts as one remaining day, so the remainder is never divided by 0. With 30 days
  // in all, 40 left means the period has not begun. The tolerance itself is still on pace: 5000 -
  // 4000 = 1000 gives no warning, while a lead of 1001 over an expected 0 is ahead. For target 5,
  // half the period expects 2.5, rounded up to 3, and a gap of 3 exceeds the minimum tolerance of
  // 1.
  const Case cases[] = {
      {"last day behind", umsatz(0, 5000), "mentor.behind-pace", "verbleibenden 1 Tage"},
      {"last day on pace", umsatz(0, 9500), "mentor.on-pace", "in 1 Tagen"},
      {"a day after", umsatz(-1), "mentor.period-over", "Zeitraum für „Umsatz“ abschließen"},
      // Before the period nothing is expected: progress above the tolerance is ahead.
      {"not started, ahead", umsatz(40, 1001), "mentor.ahead-of-pace", "10,01 vor dem Plan"},
      {"not started, on pace", umsatz(40, 1000), "mentor.on-pace", "in 10 Tagen"},
      // A period of one day expects the whole target; one in the future nothing yet.
      {"one-day period", {"Tag", 1, 10000, 3000, 0, 0, 1}, "mentor.behind-pace", "70,00 hinter"},
      {"one-day period ahead",
       {"Tag", 1, 10000, 3000, 5, 0, 1},
       "mentor.ahead-of-pace",
       "30,00 vor"},
      {"gap equal to the tolerance", umsatz(15, 4000), "mentor.on-pace", "liegt im Plan"},
      {"lead equal to the tolerance", umsatz(15, 6000), "mentor.on-pace", "liegt im Plan"},
      {"target 5 keeps a tolerance of 1",
       {"Klein", 2, 5, 0, 15, 30, 1},
       "mentor.behind-pace",
       "0,03 hinter"},
  };
  for (const Case& c : cases) {
    const GoalAdvice advice = assess_goal(c.goal);
    ASSERT_TRUE(advice.recommendation) << c.name;
    EXPECT_EQ(advice.recommendation->rule_id, c.rule) << c.name;
    EXPECT_NE(advice.recommendation->step.find(c.step_part), std::string::npos)
        << c.name << ": " << advice.recommendation->step;
  }
  // Once the period is over, the observations end with the days since; no pace is worked out.
  const GoalAdvice over = assess_goal(umsatz(-1));
  EXPECT_EQ(over.observations.back().statement, "Der Zeitraum ist seit 1 Tagen vorbei.");
  EXPECT_EQ(over.observations.size(), 2u);
}

TEST(AssessGoal, AmountsAtTheEndsOfTheRangeSaturate) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const GoalAdvice behind = assess_goal({"Groß", 3, kMax, 0, 1, 2, 1});
  ASSERT_TRUE(behind.recommendation);
  // Half of the odd maximum ends in .5 and is rounded up. The product of target and days would not
  // fit 64 bits, so the calculation must not pass through it in that width.
  EXPECT_EQ(behind.observations[2].evidence[0].value_cents, kMax / 2 + 1);
  EXPECT_EQ(behind.recommendation->rule_id, "mentor.behind-pace");
  // The end of the period is decided before pace, even when the target is fully reached.
  const GoalAdvice ahead = assess_goal({"Weit", 4, kMax, kMax, -5, 2, 1});
  EXPECT_EQ(ahead.recommendation->rule_id, "mentor.period-over");
  // Turning this many days into hundredths would overflow, so the value stops at the maximum
  // instead of wrapping to a negative one.
  const GoalAdvice far =
      assess_goal({"Fern", 5, 100, 0, std::numeric_limits<std::int64_t>::max(), 0, 1});
  EXPECT_EQ(far.observations[1].evidence[0].value_cents, kMax);
}

}  // namespace
}  // namespace mirevast::mentor
