/*
 * Carries a decision about an invoice from the request to the task store. Accepting and declining
 * take the same path: find the account's scope, read the day, load the invoices, assess the one
 * named, and store the outcome as a new task. Each step ends the call with its own error, so
 * nothing is written unless the invoice is still overdue with money open. Completing skips the
 * assessment and works on the stored task alone.
 */
#include "domains/mentor/focus_decisions.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/mentor/focus_invoices.hpp"
#include "domains/mentor/mentor_advice.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::mentor {

// The list is taken by value so that the match can be moved out rather than copied.
std::optional<FocusCandidate> find_focus_candidate(std::vector<FocusCandidate> candidates,
                                                   std::string_view invoice_id) {
  const auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const FocusCandidate& c) { return c.id == invoice_id; });
  if (found == candidates.end()) {
    return std::nullopt;
  }
  return std::move(*found);
}

// Tells two failures apart: unknown_invoice when no issued invoice has this id, and nothing_to_do
// when it is there but paid up, not yet due or without a readable due date.
std::expected<OverdueAssessment, MentorError> focus_assessment_for_invoice(
    runtime::AppState& state, std::string_view scope, std::string_view invoice_id,
    std::chrono::year_month_day day) {
  MIREVAST_TRY(FocusInvoices invoices, load_focus_invoices(state, scope, state.runtime_mode));
  const auto candidate = find_focus_candidate(std::move(invoices.candidates), invoice_id);
  if (!candidate) {
    return std::unexpected(mentor_error(MentorError::Kind::unknown_invoice));
  }
  auto assessment = assess_overdue_invoice(*candidate, day);
  if (!assessment) {
    return std::unexpected(mentor_error(MentorError::Kind::nothing_to_do));
  }
  return std::move(*assessment);
}

std::expected<MentorFocusTask, MentorError> decide_focus(runtime::AppState& state,
                                                         std::string_view scope,
                                                         std::string_view invoice_id,
                                                         std::chrono::year_month_day day,
                                                         bool accept) {
  MIREVAST_TRY(OverdueAssessment assessment,
               focus_assessment_for_invoice(state, scope, invoice_id, day));
  // The amount at stake is what is open now, so a payment made since the entry was shown lowers
  // it.
  const NewFocusTask task{std::string(invoice_id), std::move(assessment.recommendation.rule_id),
                          std::move(assessment.recommendation.step),
                          std::move(assessment.recommendation.because), assessment.at_stake_cents};
  // Acquired only after the assessment, which takes a connection of its own when the invoices are
  // local; asking earlier would need two from the pool at once.
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return decision_result(accept ? accept_focus_task(connection.get(), scope, task)
                                : decline_focus_task(connection.get(), scope, task));
}

std::expected<MentorFocusTask, MentorError> decide_focus_entry(runtime::AppState& state,
                                                               std::string_view invoice_id,
                                                               std::string_view today,
                                                               bool accept) {
  // The account comes first, so its error is the one reported when the day is unreadable as well.
  MIREVAST_TRY(const std::string scope, mentor_scope(state));
  MIREVAST_TRY(const auto day, read_day(today));
  return decide_focus(state, scope, invoice_id, day, accept);
}

// Needs no invoice, so a task can be reported done even after its invoice was paid. The scope goes
// along with the id to keep the update within this account.
std::expected<MentorFocusTask, MentorError> complete_focus_entry(
    runtime::AppState& state, std::int64_t id, const std::optional<std::string>& note) {
  MIREVAST_TRY(const std::string scope, mentor_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return decision_result(complete_focus_task(connection.get(), scope, id, note));
}

}  // namespace mirevast::mentor
