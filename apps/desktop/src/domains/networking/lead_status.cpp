/*
 * Decides which stage names are valid and turns a stage into a score by way of engagement signals.
 * Most stages map to a triple of signals that the shared scoring function rates, while conversion
 * has a fixed score. Local and hosted status changes go through the same calculation, so a stage
 * scores the same in both.
 */
#include "domains/networking/lead_status.hpp"

#include <algorithm>
#include <array>

#include "business_diru/networking/lead_score.hpp"

namespace mirevast::networking {

namespace {

constexpr std::array<std::string_view, 7> kStatuses = {
    "new", "review", "contacted", "replied", "follow_up", "converted", "archived"};
constexpr std::string_view kArchived = "archived";
constexpr std::string_view kConverted = "converted";
constexpr std::int64_t kConvertedScore = 100;

// Every lead the user keeps has engaged; the stage tells whether it was written to and answered.
business::LeadSignals stage_signals(std::string_view status) {
  if (status == "contacted" || status == kArchived) {
    return {true, true, false};
  }
  if (status == "replied" || status == "follow_up" || status == kConverted) {
    return {true, true, true};
  }
  return {true, false, false};
}

}  // namespace

bool is_lead_status(std::string_view status) {
  return std::ranges::find(kStatuses, status) != kStatuses.end();
}

std::int64_t status_change_score(std::string_view status, std::string_view previous) {
  if (status == kConverted) {
    return kConvertedScore;
  }
  // Only "archived" looks at the previous stage: "contacted" to "archived" scores {true, true,
  // false}, whereas a move to "review" scores {true, false, false} wherever it came from.
  return business::score_lead(stage_signals(status == kArchived ? previous : status));
}

std::optional<std::int64_t> hosted_status_score(std::string_view status) {
  if (status == kArchived) {
    return std::nullopt;
  }
  // Passing the stage twice is harmless, as the previous one is read only for "archived", which
  // has already returned.
  return status_change_score(status, status);
}

std::int64_t new_lead_score() {
  return business::score_lead({true, false, false});
}

std::int64_t contacted_lead_score() {
  return business::score_lead({true, true, false});
}

}  // namespace mirevast::networking
