/*
 * Looks up display names for goals in one fixed table; the two public functions differ in their
 * fallback for an unlisted type.
 */
#include "domains/goals/goal_label.hpp"

#include <array>
#include <utility>

#include "base/unicode_space.hpp"

namespace mirevast::goals {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kLabels = {{
    {"monthly_revenue", "Monatsumsatz"},
    {"monthly_payouts", "Auszahlungen pro Monat"},
    {"monthly_cashflow", "Netto-Cashflow pro Monat"},
    {"monthly_invoiced", "Rechnungsvolumen pro Monat"},
}};

// The pointer leads into the static table, so it stays valid after the call; null means the type
// is not listed.
const std::string_view* known_label(std::string_view goal_type) {
  for (const auto& [type, label] : kLabels) {
    if (type == goal_type) {
      return &label;
    }
  }
  return nullptr;
}

}  // namespace

std::string goal_type_label(std::string_view goal_type) {
  const auto* label = known_label(goal_type);
  return std::string(label ? *label : goal_type);
}

std::string goal_name(const BusinessGoalRecord& goal) {
  // A title of white space only counts as absent, but a real one is returned untrimmed.
  if (goal.title && !base::trim_white_space(*goal.title).empty()) {
    return *goal.title;
  }
  const auto* label = known_label(goal.goal_type);
  return std::string(label ? *label : "Eigenes Ziel");
}

}  // namespace mirevast::goals
