#pragma once
// The user's decisions on a focus entry about an invoice: take it on, turn it down, and later
// report an accepted task done. The front end names only the invoice and its day; what is
// stored (step, reasons, amount at stake) is worked out again from the current data for that
// invoice and day, never taken from the request.

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/mentor/focus_candidates.hpp"
#include "domains/mentor/focus_task_store.hpp"
#include "domains/mentor/mentor_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::mentor {

// The first candidate whose id equals the given one byte for byte.
std::optional<FocusCandidate> find_focus_candidate(std::vector<FocusCandidate> candidates,
                                                   std::string_view invoice_id);

std::expected<OverdueAssessment, MentorError> focus_assessment_for_invoice(
    runtime::AppState& state, std::string_view scope, std::string_view invoice_id,
    std::chrono::year_month_day day);

std::expected<MentorFocusTask, MentorError> decide_focus(runtime::AppState& state,
                                                         std::string_view scope,
                                                         std::string_view invoice_id,
                                                         std::chrono::year_month_day day,
                                                         bool accept);

// mentor_focus_accept and mentor_focus_decline: the account, then the day as sent.
std::expected<MentorFocusTask, MentorError> decide_focus_entry(runtime::AppState& state,
                                                               std::string_view invoice_id,
                                                               std::string_view today, bool accept);

std::expected<MentorFocusTask, MentorError> complete_focus_entry(
    runtime::AppState& state, std::int64_t id, const std::optional<std::string>& note);

}  // namespace mirevast::mentor
