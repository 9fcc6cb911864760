#pragma once
// The mentor's judgement of one goal against a day, from the goal's own numbers alone: how far
// the recorded progress has come, how much of the period is left, where an even pace would
// stand today. Each judgement names the observations it rests on, each with the number and the
// column it came from, and gives exactly one next step or the reason why there is none: a goal
// without a target, or whose progress was never recorded, gets no step, since nothing measured
// could justify one. Amounts are hundredths of the goal's unit throughout; each evidence item
// says what its number counts, so that a reader writes a count as a count and money as money.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::mentor {

// What an evidence value counts: money (cents), the goal's own unit (hundredths of it) or a
// number of things such as records or days (times 100).
enum class EvidenceUnit { money, quantity, count };

struct GoalFigures {
  std::string goal_name;
  std::int64_t goal_id = 0;
  std::int64_t target = 0;
  std::int64_t current = 0;
  std::int64_t days_left = 0;          // period end minus today; negative once the period is over
  std::int64_t period_days = 0;        // period end minus period start, at least 0; below days_left
                                       // before the period has begun
  std::int64_t evaluated_records = 0;  // 0: the current value was never measured
  EvidenceUnit unit = EvidenceUnit::money;  // of target and current
};

enum class Standing { actionable, on_track, insufficient };

struct Evidence {
  std::string label;
  std::int64_t value_cents = 0;
  std::string source;
  EvidenceUnit unit = EvidenceUnit::money;
};

struct Observation {
  std::string id;
  std::string statement;
  std::vector<Evidence> evidence;
};

struct Recommendation {
  std::string rule_id;
  std::string step;
  std::vector<std::string> because;
};

struct GoalAdvice {
  std::vector<Observation> observations;
  std::optional<Recommendation> recommendation;
  std::optional<std::string> why_not;  // exactly one of the two is present
  std::int64_t goal_id = 0;
  Standing standing = Standing::insufficient;
};

struct GoalAssessment {
  std::string goal_name;
  GoalAdvice advice;
};

GoalAdvice assess_goal(const GoalFigures& goal);

// The mentor's amounts, ungrouped: 123456 gives "1234,56", -50 gives "-0,50"
// (base/money_text.hpp).
std::string format_hundredths(std::int64_t value);

// Wide enough for the product or difference of two 64-bit amounts.
__extension__ typedef __int128 Wide;  // NOLINT: the compiler's own 128-bit integer

// The value clamped into the signed 64-bit range.
std::int64_t saturated(Wide value);

std::string_view standing_text(Standing standing);
std::string_view unit_text(EvidenceUnit unit);  // "money", "quantity" or "count"

// {"label", "valueCents", "source", "unit"}, {"id", "statement", "evidence"}, {"ruleId", "step",
// "because"} and {"goalId", "standing", "observations", "recommendation", "whyNot"}.
Json observation_json(const Observation& observation);
Json recommendation_json(const Recommendation& recommendation);
Json goal_advice_json(const GoalAdvice& advice);

}  // namespace mirevast::mentor
