/*
 * Loads the account's invoices and their paid sums from the source the runtime mode selects, and
 * joins them into focus candidates. Either read failing ends the load with an error, so a
 * candidate is never built as unpaid just because the sums could not be fetched.
 */
#include "domains/mentor/focus_invoices.hpp"

#include <unordered_map>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::mentor {

namespace {

std::expected<FocusInvoices, MentorError> hosted_focus_invoices(runtime::AppState& state) {
  MIREVAST_TRY(auto sign_in, from_result(account::stored_sign_in(state)));
  // Having no stored sign-in is an answer of its own, distinct from failing to read it, which has
  // already returned above.
  if (!sign_in) {
    return std::unexpected(mentor_error(MentorError::Kind::sign_in_required));
  }
  // Only a view into the sign-in, which has to stay alive until both fetches are done.
  const std::string_view token = sign_in->session.access_token.view();
  MIREVAST_TRY(auto invoices,
               from_result(invoicing::fetch_all_cloud_invoices(sign_in->settings, token)));
  MIREVAST_TRY(const auto totals,
               from_result(invoicing::fetch_invoice_paid_totals(sign_in->settings, token)));
  // Keyed by invoice id so each invoice finds its sum without a search through the list; an
  // invoice with no entry counts as 0 paid.
  std::unordered_map<std::string, std::int64_t> paid;
  paid.reserve(totals.size());
  for (const invoicing::CloudPaidTotal& total : totals) {
    paid[total.invoice_id] = total.paid_cents;
  }
  // Passes on whether the fetch reached every invoice, so that a missing one is not taken for gone
  // after a partial read.
  return FocusInvoices{collect_cloud_focus_invoices(std::move(invoices.rows), paid),
                       invoices.complete};
}

std::expected<FocusInvoices, MentorError> local_focus_invoices(runtime::AppState& state,
                                                               std::string_view scope) {
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto totals,
               from_result(invoicing::paid_totals_by_invoice(connection.get(), scope)));
  MIREVAST_TRY(auto invoices,
               from_result(invoicing::list_invoice_records(connection.get(), scope)));
  const std::unordered_map<std::int64_t, std::int64_t> paid(totals.begin(), totals.end());
  return FocusInvoices{collect_local_focus_invoices(std::move(invoices), paid), true};
}

}  // namespace

std::expected<FocusInvoices, MentorError> load_focus_invoices(runtime::AppState& state,
                                                              std::string_view scope,
                                                              runtime::RuntimeMode mode) {
  // Every mode but production_cloud reads locally, and the hosted branch ignores the scope.
  if (mode == runtime::RuntimeMode::production_cloud) {
    return hosted_focus_invoices(state);
  }
  return local_focus_invoices(state, scope);
}

}  // namespace mirevast::mentor
