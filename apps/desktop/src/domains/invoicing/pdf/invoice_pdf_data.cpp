/*
 * Copies stored positions and per-rate tax groups into the plain rows the page prints, one for one
 * and in the order given. The initialisers are positional, so reordering fields in either row type
 * would silently swap figures.
 */
#include "domains/invoicing/pdf/invoice_pdf_data.hpp"

namespace mirevast::invoicing {

std::vector<InvoiceLine> to_pdf_line_items(std::span<const InvoiceItemRecord> items) {
  std::vector<InvoiceLine> lines;
  lines.reserve(items.size());
  for (const InvoiceItemRecord& item : items) {
    lines.push_back({item.description, item.quantity, item.unit_price_cents, item.line_total_cents,
                     item.tax_rate_bp});
  }
  return lines;
}

std::vector<InvoicePdfTaxRow> pdf_tax_rows(std::span<const TaxRateGroup> groups) {
  std::vector<InvoicePdfTaxRow> rows;
  rows.reserve(groups.size());
  for (const TaxRateGroup& group : groups) {
    rows.push_back({group.tax_rate_bp, group.net_cents, group.tax_cents});
  }
  return rows;
}

}  // namespace mirevast::invoicing
