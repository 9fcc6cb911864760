#pragma once
// Business questions with two defensible answers: a free cash flow from revenue and only the
// costs the user named, a change between two percentages asked as how much it grew, "nächsten
// Freitag" early in the week, an average where the median would say more. Recognised by fixed
// phrase lists on the lower-cased question, so that the user is told instead of handed one
// reading as the answer.

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "domains/routing/ambiguity_state.hpp"

namespace mirevast::answer_checks {

struct AmbiguityFinding {
  routing::AmbiguityState kind = routing::AmbiguityState::clear;
  std::string_view rule;  // empty for clear
  std::string_view subject;
  std::string_view reading_a;
  std::string_view reading_b;
  std::optional<std::string_view> missing_inputs;
};

enum class AmbiguityFeature : std::size_t {
  mentions_revenue,
  mentions_named_costs,
  mentions_all_costs,
  mentions_investment,
  mentions_depreciation,
  mentions_working_capital,
  mentions_capital_employed,
  mentions_entry_price,
  mentions_price_target,
  mentions_stop_price,
  mentions_fees,
  mentions_taxes,
  mentions_gross,
  mentions_net,
  count,
};

using AmbiguityFeatures = std::bitset<static_cast<std::size_t>(AmbiguityFeature::count)>;

AmbiguityFinding classify_question_ambiguity(std::string_view question);

AmbiguityFeatures ambiguity_features(std::string_view lower_question);

// Pieces between characters other than ASCII digits, "," and "." that hold a digit:
// "10.000,50" is one group, "3 und 4" two.
std::size_t count_number_groups(std::string_view text);

// Every "%" with an ASCII digit among the three characters before it, and every " prozent".
std::size_t count_percent_mentions(std::string_view lower_text);

}  // namespace mirevast::answer_checks
