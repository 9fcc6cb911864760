/*
 * Decides whether an invoice shows the tax groups derived from its positions or its stored
 * figures. The records are first reduced to plain totals and taxable lines; the breakdown is then
 * recomputed from the lines and compared with the totals. A mismatch gives the caller nothing, or,
 * in the checking variant, a warning and the stored amounts as a fallback.
 */
#include "domains/invoicing/stored_tax_breakdown.hpp"

#include <string>

#include "logging/logging.hpp"

namespace mirevast::invoicing {

namespace {

constexpr std::string_view kTarget = "mirevast::invoicing";

}  // namespace

StoredInvoiceTotals stored_totals_of(const InvoiceRecord& invoice) {
  return {invoice.tax_rate_bp, invoice.subtotal_cents, invoice.tax_cents, invoice.total_cents,
          invoice.small_business != 0};
}

std::vector<TaxableLine> taxable_lines_of(std::span<const InvoiceItemRecord> items) {
  std::vector<TaxableLine> lines;
  lines.reserve(items.size());
  for (const InvoiceItemRecord& item : items) {
    lines.push_back({item.line_total_cents, item.tax_rate_bp});
  }
  return lines;
}

std::optional<TaxBreakdown> breakdown_matching_stored(const StoredInvoiceTotals& stored,
                                                      std::span<const TaxableLine> lines) {
  TaxBreakdown breakdown = compute_tax_breakdown(lines, stored.small_business);
  // The stored rate is not compared: the row holds a single rate, while the positions may carry
  // several.
  if (breakdown.net_cents != stored.subtotal_cents || breakdown.tax_cents != stored.tax_cents ||
      breakdown.gross_cents != stored.total_cents) {
    return std::nullopt;
  }
  return breakdown;
}

std::vector<TaxRateGroup> check_stored_tax_breakdown(std::string_view invoice,
                                                     const StoredInvoiceTotals& stored,
                                                     std::span<const TaxableLine> lines) {
  if (auto matching = breakdown_matching_stored(stored, lines)) {
    return std::move(matching->groups);
  }
  // The derived tax is computed a second time only for this message, so the work is skipped when
  // warnings are off.
  if (logging::enabled(logging::Level::warn)) {
    logging::warn(
        kTarget,
        "the invoice positions do not account for the stored tax; printing the stored "
        "breakdown",
        {{"invoice", std::string(invoice)},
         {"stored_tax", std::to_string(stored.tax_cents)},
         {"derived_tax",
          std::to_string(compute_tax_breakdown(lines, stored.small_business).tax_cents)}});
  }
  if (stored.subtotal_cents == 0 && stored.tax_cents == 0) {
    return {};
  }
  // Stored figures of 10000 net and 1900 tax at rate 1900 come back as the one group {1900, 10000,
  // 1900, 11900}.
  return {{stored.tax_rate_bp, stored.subtotal_cents, stored.tax_cents, stored.total_cents}};
}

}  // namespace mirevast::invoicing
