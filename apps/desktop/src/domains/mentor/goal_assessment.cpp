/*
 * Judges one goal by comparing its recorded value with where an even pace would have it today, and
 * words the result in German. assess_goal first turns away goals without a target or without
 * evaluated data, then builds the progress and time observations, and closes a period that is over
 * or hands on to paced. The order matters, because the later steps divide by the target and count
 * on days left of zero or more. No state is kept: figures go in, a GoalAdvice comes out, and the
 * JSON functions turn it into the reply.
 */
#include "domains/mentor/goal_assessment.hpp"

#include "base/json_list.hpp"
#include "base/money_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace mirevast::mentor {

namespace {

constexpr std::string_view kObsProgress = "obs.progress";
constexpr std::string_view kObsTimeLeft = "obs.time-left";
constexpr std::string_view kObsPace = "obs.pace";

// The share of the period that has passed: nothing before it begins, all of it in a period of
// no length, else the elapsed days over the period's days.
double elapsed_share(std::int64_t elapsed, const GoalFigures& goal) {
  // More days left than the period has means it has not begun: 35 days left of a 30-day period
  // gives 0.
  if (goal.days_left > goal.period_days) {
    return 0;
  }
  if (goal.period_days < 1) {
    return 1;
  }
  return std::min(static_cast<double>(elapsed) / static_cast<double>(goal.period_days), 1.0);
}

// The target times the elapsed share, rounded half away from zero, worked out exactly.
Wide expected_value(std::int64_t elapsed, const GoalFigures& goal) {
  // The same cases as in elapsed_share, so that the percentage shown and the amount expected agree
  // before the start and in a period of no length.
  if (goal.days_left > goal.period_days) {
    return 0;
  }
  if (goal.period_days < 1 || elapsed >= goal.period_days) {
    return goal.target;
  }
  // Doubling both sides lets half a unit be added as a whole number: target 5 after 1 of 2 days
  // gives (10 + 2) / 4 = 3, that is 2.5 rounded up. The 128-bit product cannot overflow, and no
  // double loses cents on large targets.
  const Wide twice = static_cast<Wide>(goal.target) * elapsed * 2;
  const Wide divisor = static_cast<Wide>(goal.period_days) * 2;
  const Wide half =
      twice < 0 ? -static_cast<Wide>(goal.period_days) : static_cast<Wide>(goal.period_days);
  return (twice + half) / divisor;
}

std::string business_goal_source(std::int64_t id, std::string_view column) {
  return fmt::format("business_goals #{} · {}", id, column);
}

// Divides by the target, so it may run only after assess_goal has refused targets of zero or
// below. The percentage is for display and is not capped: 15000 of 10000 reads as 150 %.
Observation progress_observation(const GoalFigures& goal) {
  const double percent =
      static_cast<double>(goal.current) / static_cast<double>(goal.target) * 100.0;
  return {
      std::string(kObsProgress),
      fmt::format("„{}“ steht bei {} von {} — {:.0f} %.", goal.goal_name,
                  format_hundredths(goal.current), format_hundredths(goal.target), percent),
      {{"Ist", goal.current, business_goal_source(goal.goal_id, "current_value_cents"), goal.unit},
       {"Ziel", goal.target, business_goal_source(goal.goal_id, "target_value_cents"), goal.unit}}};
}

// A count is stored times 100 like the amounts, so 3 days left become 300. For a period that ended
// 3 days ago the sentence says 3 while the evidence keeps the sign, -300. Zero days left still
// counts as inside the period.
Observation time_left_observation(const GoalFigures& goal) {
  const std::int64_t left = goal.days_left;
  return {std::string(kObsTimeLeft),
          left < 0 ? fmt::format("Der Zeitraum ist seit {} Tagen vorbei.", -left)
                   : fmt::format("Noch {} Tage im Zeitraum.", left),
          {{"Verbleibende Tage", saturated(static_cast<Wide>(left) * 100),
            business_goal_source(goal.goal_id, "period_end"), EvidenceUnit::count}}};
}

// Together with recommended, this keeps the rule that a GoalAdvice carries either a step or a
// reason for having none. The values are matched to the fields by position, so reordering
// GoalAdvice means changing both.
GoalAdvice insufficient(const GoalFigures& goal, std::vector<Observation> observations,
                        std::string why_not) {
  return {std::move(observations), std::nullopt, std::move(why_not), goal.goal_id,
          Standing::insufficient};
}

GoalAdvice recommended(const GoalFigures& goal, std::vector<Observation> observations,
                       Recommendation recommendation, Standing standing) {
  return {std::move(observations), std::move(recommendation), std::nullopt, goal.goal_id, standing};
}

std::vector<std::string> ids(std::initializer_list<std::string_view> names) {
  return {names.begin(), names.end()};
}

// Where the goal stands against an even pace, with the one step that follows.
GoalAdvice paced(const GoalFigures& goal, std::vector<Observation> observations) {
  // Before the start the difference is negative and is held at 0. With 10 of 30 days left, 20 have
  // elapsed.
  const std::int64_t elapsed = std::max<std::int64_t>(goal.period_days - goal.days_left, 0);
  const double share = elapsed_share(elapsed, goal);
  // A target of 10000 after 20 of 30 days gives (400000 + 30) / 60 = 6667.
  const std::int64_t expected = saturated(expected_value(elapsed, goal));
  // Added before the branches below, since each of their recommendations names the pace
  // observation among its reasons.
  observations.push_back(
      {std::string(kObsPace),
       fmt::format("Bei gleichmäßigem Verlauf wären zu diesem Zeitpunkt {} erreicht.",
                   format_hundredths(expected)),
       {{"Erwartet nach Zeitanteil", expected,
         fmt::format("berechnet: {:.0f} % des Zeitraums vergangen ({} von {} Tagen)", share * 100.0,
                     elapsed, goal.period_days),
         goal.unit}}});
  // A tenth of the target either way counts as on pace, with at least one hundredth for targets
  // below 10. For a target of 10000 that is 1000, and a gap of exactly 1000 is still on pace.
  const Wide tolerance = std::max<std::int64_t>(goal.target / 10, 1);
  const Wide gap = static_cast<Wide>(expected) - goal.current;
  if (gap > tolerance) {
    // On the last day days_left is 0, so at least one day is used to keep the division below
    // defined. With 5000 reached of 6667 expected, the gap of 1667 over 10 days gives 166 a day,
    // the remainder being dropped.
    const std::int64_t days = std::max<std::int64_t>(goal.days_left, 1);
    return recommended(
        goal, std::move(observations),
        {"mentor.behind-pace",
         fmt::format("„{}“ liegt {} hinter dem gleichmäßigen Verlauf. Nächster Schritt: die Lücke "
                     "auf die verbleibenden {} Tage aufteilen — {} pro Tag.",
                     goal.goal_name, format_hundredths(saturated(gap)), days,
                     format_hundredths(saturated(gap / days))),
         ids({kObsProgress, kObsPace, kObsTimeLeft})},
        Standing::actionable);
  }
  // The gap is negative when the goal is ahead: 8000 reached against 6667 expected gives -1333,
  // beyond the tolerance of 1000. Before the period begins the expected value is 0, so progress
  // above a tenth of the target already lands here.
  if (-gap > tolerance) {
    return recommended(goal, std::move(observations),
                       {"mentor.ahead-of-pace",
                        fmt::format("„{}“ liegt {} vor dem Plan. Nächster Schritt: prüfen, ob das "
                                    "Ziel für den nächsten Zeitraum zu niedrig angesetzt ist.",
                                    goal.goal_name, format_hundredths(saturated(-gap))),
                        ids({kObsProgress, kObsPace})},
                       Standing::actionable);
  }
  // A quarter of the remaining days, but never less than one: 10 days left give 2, 3 days left
  // give 1.
  const std::int64_t wait = std::max<std::int64_t>(goal.days_left / 4, 1);
  return recommended(goal, std::move(observations),
                     {"mentor.on-pace",
                      fmt::format("„{}“ liegt im Plan. Nächster Schritt: nichts ändern und in {} "
                                  "Tagen erneut nachsehen.",
                                  goal.goal_name, wait),
                      ids({kObsProgress, kObsPace})},
                     Standing::on_track);
}

// The key valueCents also carries quantities and counts, so a reader has to look at unit before
// formatting the number.
Json evidence_json(const Evidence& evidence) {
  return Json{{"label", evidence.label},
              {"valueCents", evidence.value_cents},
              {"source", evidence.source},
              {"unit", unit_text(evidence.unit)}};
}

}  // namespace

// A plain cast would drop the upper bits and could turn a huge gap into a small or negative one;
// clamping keeps its sign and a value at the limit.
std::int64_t saturated(Wide value) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  return value > kMax ? kMax : value < kMin ? kMin : static_cast<std::int64_t>(value);
}

std::string format_hundredths(std::int64_t value) {
  return base::format_money_amount(value, base::Grouping::none);
}

GoalAdvice assess_goal(const GoalFigures& goal) {
  // Checked first, so a goal lacking both target and data is told about the target. No observation
  // is given, as a percentage would need the target as divisor.
  if (goal.target <= 0) {
    return insufficient(goal, {},
                        fmt::format("Für „{}“ ist noch kein Zielwert hinterlegt. Ohne Ziel gibt "
                                    "es nichts, woran sich ein nächster Schritt messen ließe.",
                                    goal.goal_name));
  }
  // An unmeasured value of 0 would otherwise look far behind pace and earn a step that nothing
  // supports.
  if (goal.evaluated_records <= 0) {
    return insufficient(
        goal,
        {{"obs.evidence-missing",
          fmt::format("Zu „{}“ liegen noch keine Daten vor, aus denen sich der Ist-Wert "
                      "berechnen ließe.",
                      goal.goal_name),
          {{"Ausgewertete Datensätze", 0, "keine", EvidenceUnit::count}}}},
        "Der Ist-Wert ist 0, weil nichts ausgewertet werden konnte — nicht, weil nichts erreicht "
        "wurde. Diese beiden Fälle sehen gleich aus und sind es nicht.");
  }
  std::vector<Observation> observations{progress_observation(goal), time_left_observation(goal)};
  // Strictly below zero, so the last day itself still goes to paced. Past the end there are no
  // days left over which a gap could be spread.
  if (goal.days_left < 0) {
    return recommended(goal, std::move(observations),
                       {"mentor.period-over",
                        fmt::format("Zeitraum für „{}“ abschließen: Ergebnis festhalten und den "
                                    "nächsten Zeitraum setzen.",
                                    goal.goal_name),
                        ids({kObsProgress, kObsTimeLeft})},
                       Standing::actionable);
  }
  return paced(goal, std::move(observations));
}

std::string_view standing_text(Standing standing) {
  switch (standing) {
    case Standing::actionable:
      return "actionable";
    case Standing::on_track:
      return "on-track";
    // Leaves the switch for the shared return, so the function yields a text even for a value
    // outside the enumerators.
    case Standing::insufficient:
      break;
  }
  return "insufficient";
}

std::string_view unit_text(EvidenceUnit unit) {
  switch (unit) {
    case EvidenceUnit::quantity:
      return "quantity";
    case EvidenceUnit::count:
      return "count";
    case EvidenceUnit::money:
      break;
  }
  return "money";
}

Json observation_json(const Observation& observation) {
  return Json{{"id", observation.id},
              {"statement", observation.statement},
              {"evidence", json_list(observation.evidence, evidence_json)}};
}

Json recommendation_json(const Recommendation& recommendation) {
  return Json{{"ruleId", recommendation.rule_id},
              {"step", recommendation.step},
              {"because", recommendation.because}};
}

// Both recommendation and whyNot are written in every reply, with null for a missing
// recommendation, so the shape stays the same for each standing.
Json goal_advice_json(const GoalAdvice& advice) {
  return Json{{"goalId", advice.goal_id},
              {"standing", standing_text(advice.standing)},
              {"observations", json_list(advice.observations, observation_json)},
              {"recommendation",
               advice.recommendation ? recommendation_json(*advice.recommendation) : Json(nullptr)},
              {"whyNot", or_null(advice.why_not)}};
}

}  // namespace mirevast::mentor
