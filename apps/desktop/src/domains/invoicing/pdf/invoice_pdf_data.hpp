#pragma once
// Everything the invoice page shows, filled by the PDF flows of local and hosted invoices from
// the stored invoice, its positions and the invoice settings. The page prints these figures as
// they are: nothing here is recomputed.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/new_invoice.hpp"
#include "domains/invoicing/tax_breakdown.hpp"

namespace mirevast::invoicing {

struct InvoicePdfTaxRow {
  std::int64_t tax_rate_bp = 0;
  std::int64_t net_cents = 0;
  std::int64_t tax_cents = 0;

  bool operator==(const InvoicePdfTaxRow&) const = default;
};

struct InvoicePdfData {
  std::string invoice_number;
  std::string issued_on;
  std::string issuer_name;
  std::string issuer_address;
  std::string bank_iban;
  std::string bank_bic;
  std::string footer_note;
  std::string customer_name;
  std::string customer_address;
  std::vector<InvoiceLine> lines;
  std::vector<InvoicePdfTaxRow> tax_rows;  // rates ascending
  std::string currency;
  std::optional<std::string> issuer_tax_number;
  std::optional<std::string> issuer_vat_id;
  std::optional<std::string> service_date_from;
  std::optional<std::string> service_date_to;
  std::optional<std::string> due_on;
  std::int64_t subtotal_cents = 0;
  std::int64_t total_cents = 0;
  bool small_business = false;
};

// One line per stored position, in order, taken over unchanged.
std::vector<InvoiceLine> to_pdf_line_items(std::span<const InvoiceItemRecord> items);

// The groups without their gross amounts.
std::vector<InvoicePdfTaxRow> pdf_tax_rows(std::span<const TaxRateGroup> groups);

}  // namespace mirevast::invoicing
