#pragma once
// A new invoice from what the user or the assistant asks for, before anything is numbered or
// stored: the positions with their totals, the tax per rate, the issuer's tax identity and
// small-business status copied out of the settings, the due date from the payment terms, the
// time of supply and the cleaned buyer fields. Copied at issue so that a later change of the
// settings never restates an invoice. Pure; the local and the cloud issuing share it.
//
// An invoice number cannot be taken back, so every amount is checked before one is drawn: a
// quantity of at least one at a price not below zero, each product and sum without overflow, a
// position and the invoice within ±kMaxAmountCents, a rate from 0 to 100 %, real service dates
// of the business years in order, and ISO codes for the currency and country.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/money_limits.hpp"
#include "domains/invoicing/invoice_line_item.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/tax_breakdown.hpp"

namespace mirevast::invoicing {

using base::kMaxAmountCents;
inline constexpr std::int64_t kMaxTaxRateBp = 10'000;
// Characters of a position's description: a paragraph, which the invoice's page shows whole.
inline constexpr std::size_t kMaxDescriptionCharacters = 1'000;

// The request as the caller passes it; texts unchanged.
struct NewInvoiceRequest {
  std::string customer_name;
  std::string customer_address;
  std::string issued_on;  // "YYYY-MM-DD"
  std::vector<InvoiceLineItemInput> items;
  std::string currency;
  std::optional<std::string> service_date_from;
  std::optional<std::string> service_date_to;
  std::optional<std::string> buyer_reference;
  std::optional<std::string> customer_postal_code;
  std::optional<std::string> customer_city;
  std::optional<std::string> customer_country_code;
  std::optional<std::string> customer_electronic_address;
  std::optional<std::string> customer_electronic_address_scheme;
  std::int64_t tax_rate_bp = 0;  // for positions without a rate of their own
};

struct InvoiceLine {
  std::string description;
  std::int64_t quantity = 0;
  std::int64_t unit_price_cents = 0;
  std::int64_t line_total_cents = 0;
  std::int64_t tax_rate_bp = 0;

  bool operator==(const InvoiceLine&) const = default;
};

struct PreparedInvoice {
  std::vector<InvoiceLine> lines;
  TaxBreakdown breakdown;
  std::string number_prefix;  // the issue year
  std::string service_date_from;
  std::optional<std::string> service_date_to;
  std::optional<std::string> due_on;
  std::optional<std::string> issuer_tax_number;
  std::optional<std::string> issuer_vat_id;
  std::optional<std::string> buyer_reference;
  std::optional<std::string> customer_postal_code;
  std::optional<std::string> customer_city;
  std::optional<std::string> customer_country_code;  // no default here
  std::optional<std::string> customer_electronic_address;
  std::optional<std::string> customer_electronic_address_scheme;
  bool small_business = false;
  std::int64_t tax_rate_bp = 0;  // the rate of the only group, else 0
};

// Refuses an empty customer name (after trimming), then an empty list of positions, then any
// amount, rate, date or code above that would make a wrong invoice.
std::expected<PreparedInvoice, InvoicingError> build_new_invoice(const NewInvoiceRequest& request,
                                                                 const InvoiceSettings& settings);

// Each position with quantity × unit price and its own rate, else the default rate; a quantity
// below one, a negative price, a product beyond kMaxAmountCents, a rate outside 0 to 100 % or a
// description beyond kMaxDescriptionCharacters is refused.
std::expected<std::vector<InvoiceLine>, InvoicingError> build_invoice_lines(
    std::span<const InvoiceLineItemInput> items, std::int64_t default_tax_rate_bp);

// The first four bytes of the issue date when they end on a character boundary, else "0000".
std::string number_prefix(std::string_view issued_on);

// The issue date as a real "YYYY-MM-DD" date of the business years, which numbering and the due
// date rely on.
std::expected<void, InvoicingError> check_issue_date(std::string_view issued_on);

}  // namespace mirevast::invoicing
