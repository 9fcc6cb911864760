#pragma once
// An invoice proposed for a payout that came in: the payout's amount as the net price of one
// line, the tax of the invoice settings on top, dated on the payout's day. Only a proposal:
// nothing is written, and a payout already billed gets a second one. The local draft names its
// payout; the hosted one cannot (its id is text) and carries 0.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/invoicing/invoice_line_item.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/tax_breakdown.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

struct InvoiceDraft {
  std::string customer_name;
  std::string customer_address;
  std::string issued_on;
  std::int64_t tax_rate_bp = 0;
  std::vector<InvoiceLineItemInput> items;
  std::int64_t subtotal_cents = 0;
  std::int64_t tax_cents = 0;
  std::int64_t total_cents = 0;
  std::string currency;
  std::int64_t payout_id = 0;
};

struct DraftTotals {
  TaxBreakdown breakdown;
  std::int64_t tax_rate_bp = 0;  // the only group's rate, else 0
};

// Each line's net is quantity × unit price at its own rate or the default one. A payout stored
// before amounts were bounded may hold more than an invoice can: a line or total beyond
// kMaxAmountCents is refused rather than wrapped.
std::expected<DraftTotals, InvoicingError> compute_draft_totals(
    std::span<const InvoiceLineItemInput> items, std::int64_t default_tax_rate_bp,
    const InvoiceSettings& settings);

// {"customerName", "customerAddress", "issuedOn", "taxRateBp", "items", "subtotalCents",
// "taxCents", "totalCents", "currency", "payoutId"}.
Json serialize_invoice_draft(const InvoiceDraft& draft);

// The account's local payout; another account's is payout_not_found like an unknown id.
std::expected<InvoiceDraft, InvoicingError> draft_invoice_from_payout(runtime::AppState& state,
                                                                      std::int64_t payout_id);

// The organisation's hosted payout with exactly this id.
std::expected<InvoiceDraft, InvoicingError> draft_cloud_invoice_from_payout(
    runtime::AppState& state, std::string_view payout_id);

}  // namespace mirevast::invoicing
