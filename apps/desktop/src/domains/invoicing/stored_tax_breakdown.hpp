#pragma once
// The tax rows a document prints for an invoice already issued. The stored subtotal, tax and
// total are the legal figures; the positions are printed beside them, so their breakdown is
// used only when it gives exactly those figures. An older row whose positions do not add up
// prints its stored figures as one row, and the XRechnung export refuses it rather than send
// a document that disagrees with the PDF. Pure; local and hosted invoices alike.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/tax_breakdown.hpp"

namespace mirevast::invoicing {

struct StoredInvoiceTotals {
  std::int64_t tax_rate_bp = 0;
  std::int64_t subtotal_cents = 0;
  std::int64_t tax_cents = 0;
  std::int64_t total_cents = 0;
  bool small_business = false;
};

StoredInvoiceTotals stored_totals_of(const InvoiceRecord& invoice);

// Each position's line total at its own rate.
std::vector<TaxableLine> taxable_lines_of(std::span<const InvoiceItemRecord> items);

// The positions' breakdown when its net, tax and gross totals are the stored ones; none
// otherwise.
std::optional<TaxBreakdown> breakdown_matching_stored(const StoredInvoiceTotals& stored,
                                                      std::span<const TaxableLine> lines);

// The matching breakdown's groups; otherwise, with a warning naming `invoice` (the row's id),
// one group of the stored figures at the stored rate, or none when the stored subtotal and tax
// are both 0.
std::vector<TaxRateGroup> check_stored_tax_breakdown(std::string_view invoice,
                                                     const StoredInvoiceTotals& stored,
                                                     std::span<const TaxableLine> lines);

}  // namespace mirevast::invoicing
