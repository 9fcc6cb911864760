#pragma once
// The mentor's advice on every local goal of the account for a given day: the goals loaded in
// the store's order (newest period first), each judged by assess_goal. The day is always the
// caller's; nothing here reads a clock, and nothing is written.

#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "domains/mentor/goal_assessment.hpp"
#include "domains/mentor/mentor_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::mentor {

// The account scope of every mentor command: the write scope, trimmed, refusing an empty one
// and the marker of rows without owner.
std::expected<std::string, MentorError> mentor_scope(runtime::AppState& state);

// A "YYYY-MM-DD" day exactly as sent, or the refusal that quotes it.
std::expected<std::chrono::year_month_day, MentorError> read_day(std::string_view text);

// A goal whose period dates do not read is left out without a word.
std::expected<std::vector<GoalAssessment>, MentorError> assess_goals(
    runtime::AppState& state, std::string_view scope, std::chrono::year_month_day today);

// The day is checked before the account, so a bad day fails alike with or without one.
std::expected<std::vector<GoalAdvice>, MentorError> mentor_advice(runtime::AppState& state,
                                                                  std::string_view today);

}  // namespace mirevast::mentor
