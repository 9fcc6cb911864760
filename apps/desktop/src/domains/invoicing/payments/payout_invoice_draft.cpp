/*
 * Turns a payout into an invoice draft and computes the totals of draft lines. The local and the
 * hosted path each load their payout into a BilledPayout, so draft_of builds both drafts the same
 * way. The invoice settings are read next and supply the tax rate, and compute_draft_totals checks
 * every amount before a draft is returned. Errors of any step end the path, so a caller gets a
 * complete draft or none.
 */
#include "domains/invoicing/payments/payout_invoice_draft.hpp"

#include "base/money_limits.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/payouts/payouts_cloud.hpp"
#include "domains/payouts/payouts_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

namespace {

// Text of the draft's line when the payout has an empty description.
constexpr std::string_view kNoDescription = "Leistung";

// The payout's values a draft is made of.
struct BilledPayout {
  std::string occurred_on;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::optional<std::string> customer_reference;
  std::string description;
};

// Takes the payout by value so that its texts can be moved into the draft. The customer's address
// is left empty, since a BilledPayout has none, and a missing customer reference becomes an empty
// name.
std::expected<InvoiceDraft, InvoicingError> draft_of(BilledPayout payout,
                                                     const InvoiceSettings& settings,
                                                     std::int64_t payout_id) {
  InvoiceDraft draft;
  draft.customer_name = payout.customer_reference.value_or("");
  draft.issued_on = std::move(payout.occurred_on);
  draft.items.push_back(
      {payout.description.empty() ? std::string(kNoDescription) : std::move(payout.description), 1,
       payout.amount_cents, settings.default_tax_rate_bp});
  // The line has to be in place before this call, as the totals come from the items. With quantity
  // 1 the line's net is the payout's amount, so a payout of 50000 gives a line of 50000 before
  // tax.
  MIREVAST_TRY(const DraftTotals totals,
               compute_draft_totals(draft.items, settings.default_tax_rate_bp, settings));
  draft.tax_rate_bp = totals.tax_rate_bp;
  draft.subtotal_cents = totals.breakdown.net_cents;
  draft.tax_cents = totals.breakdown.tax_cents;
  draft.total_cents = totals.breakdown.gross_cents;
  draft.currency = std::move(payout.currency);
  draft.payout_id = payout_id;
  return draft;
}

std::expected<InvoiceSettings, InvoicingError> stored_invoice_settings(runtime::AppState& state) {
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(load_invoice_settings(connection.get()));
}

std::expected<BilledPayout, InvoicingError> local_payout(runtime::AppState& state,
                                                         std::int64_t payout_id) {
  // The scope goes into the lookup together with the id, so a payout is searched within the
  // account and not by id alone.
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  auto payout = payouts::get_payout(connection.get(), payout_id, scope);
  if (!payout) {
    // Only a missing row is reported as an unknown payout; other database errors keep their own
    // kind, so a failing database is not mistaken for a wrong id.
    if (payout.error().kind == db::DbErrorKind::row_not_found) {
      return std::unexpected(invoicing_error(InvoicingError::Kind::payout_not_found));
    }
    return std::unexpected(invoicing_error(payout.error()));
  }
  return BilledPayout{std::move(payout->occurred_on), payout->amount_cents,
                      std::move(payout->currency), std::move(payout->customer_reference),
                      std::move(payout->description)};
}

std::expected<BilledPayout, InvoicingError> hosted_payout(runtime::AppState& state,
                                                          std::string_view payout_id) {
  MIREVAST_TRY(auto sign_in, from_result(account::stored_sign_in(state)));
  // Having no stored sign-in is a normal answer of the lookup, not an error, so it is turned into
  // one here before the session is used.
  if (!sign_in) {
    return std::unexpected(
        invoicing_error(account::AccountError{account::AccountError::Kind::sign_in_required, ""}));
  }
  // The access token is passed as a view into sign_in, which therefore has to stay alive and
  // unchanged during the call.
  MIREVAST_TRY(auto payout,
               from_result(payouts::fetch_cloud_payout(
                   sign_in->settings, sign_in->session.access_token.view(), payout_id)));
  // The request succeeded but returned no payout, which is told apart from a failed request.
  if (!payout) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::payout_not_found));
  }
  return BilledPayout{std::move(payout->occurred_on), payout->amount_cents,
                      std::move(payout->currency), std::move(payout->customer_reference),
                      std::move(payout->description)};
}

}  // namespace

std::expected<DraftTotals, InvoicingError> compute_draft_totals(
    std::span<const InvoiceLineItemInput> items, std::int64_t default_tax_rate_bp,
    const InvoiceSettings& settings) {
  std::vector<TaxableLine> lines;
  lines.reserve(items.size());
  for (const InvoiceLineItemInput& item : items) {
    std::int64_t net = 0;
    // The overflow test has to come first: after an overflow net holds a wrapped value that might
    // pass the limit. A quantity of 3 at 2500 gives 7500, which is then held against the limit.
    if (__builtin_mul_overflow(item.quantity, item.unit_price_cents, &net) ||
        !base::within_amount_limit(net)) {
      return std::unexpected(invoicing_error(InvoicingError::Kind::line_amount_too_large));
    }
    // A line's own rate wins even when it is 0; the default is used only when the line has none.
    lines.push_back({net, item.tax_rate_bp.value_or(default_tax_rate_bp)});
  }
  DraftTotals totals{compute_tax_breakdown(lines, settings.small_business), 0};
  // Lines that each keep within the limit can still exceed it together, and tax can lift the gross
  // above it, so the sums are tested again.
  if (totals.breakdown.overflowed || !base::within_amount_limit(totals.breakdown.gross_cents) ||
      !base::within_amount_limit(totals.breakdown.net_cents)) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::invoice_amount_too_large));
  }
  // With several groups no single rate describes the invoice, so the rate keeps the 0 it was built
  // with.
  if (totals.breakdown.groups.size() == 1) {
    totals.tax_rate_bp = totals.breakdown.groups.front().tax_rate_bp;
  }
  return totals;
}

Json serialize_invoice_draft(const InvoiceDraft& draft) {
  Json items = Json::array();
  // Each item goes through the shared line item form, so its field names are defined there and not
  // here.
  for (const InvoiceLineItemInput& item : draft.items) {
    items.push_back(base::record_json(invoice_line_item_form(), item));
  }
  return Json{{"customerName", draft.customer_name}, {"customerAddress", draft.customer_address},
              {"issuedOn", draft.issued_on},         {"taxRateBp", draft.tax_rate_bp},
              {"items", std::move(items)},           {"subtotalCents", draft.subtotal_cents},
              {"taxCents", draft.tax_cents},         {"totalCents", draft.total_cents},
              {"currency", draft.currency},          {"payoutId", draft.payout_id}};
}

std::expected<InvoiceDraft, InvoicingError> draft_invoice_from_payout(runtime::AppState& state,
                                                                      std::int64_t payout_id) {
  MIREVAST_TRY(BilledPayout payout, local_payout(state, payout_id));
  // The settings are read only once the payout is found. Each helper releases its connection when
  // it returns, so the two steps never hold two at once.
  MIREVAST_TRY(const InvoiceSettings settings, stored_invoice_settings(state));
  return draft_of(std::move(payout), settings, payout_id);
}

std::expected<InvoiceDraft, InvoicingError> draft_cloud_invoice_from_payout(
    runtime::AppState& state, std::string_view payout_id) {
  MIREVAST_TRY(BilledPayout payout, hosted_payout(state, payout_id));
  // The settings come from the local database for a hosted payout too, so a local failure can stop
  // this draft after the payout was fetched.
  MIREVAST_TRY(const InvoiceSettings settings, stored_invoice_settings(state));
  return draft_of(std::move(payout), settings, 0);
}

}  // namespace mirevast::invoicing
