#include "domains/invoicing/new_invoice.hpp"

#include "base/calendar_date.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::invoicing {

namespace {

// Trimmed; none when absent or blank.
std::optional<std::string> cleaned(const std::optional<std::string>& text) {
  if (!text) {
    return std::nullopt;
  }
  const std::string_view trimmed = base::trim_white_space(*text);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

std::optional<std::string> due_date(std::string_view issued_on, std::int64_t terms_days) {
  if (terms_days <= 0) {
    return std::nullopt;
  }
  const auto issued = base::parse_calendar_date(issued_on);
  if (!issued) {
    return std::nullopt;
  }
  const auto due = base::add_days(*issued, terms_days);
  if (!due) {
    return std::nullopt;
  }
  return base::calendar_date_text(*due);
}

TaxBreakdown breakdown_of(std::span<const InvoiceLine> lines, bool small_business) {
  std::vector<TaxableLine> taxable;
  taxable.reserve(lines.size());
  for (const InvoiceLine& line : lines) {
    taxable.push_back({line.line_total_cents, line.tax_rate_bp});
  }
  return compute_tax_breakdown(taxable, small_business);
}

}  // namespace

std::vector<InvoiceLine> build_invoice_lines(std::span<const InvoiceLineItemInput> items,
                                             std::int64_t default_tax_rate_bp) {
  std::vector<InvoiceLine> lines;
  lines.reserve(items.size());
  for (const InvoiceLineItemInput& item : items) {
    // Beyond the 64-bit range the product wraps; no caller guards quantities.
    const auto total = static_cast<std::int64_t>(static_cast<std::uint64_t>(item.quantity) *
                                                 static_cast<std::uint64_t>(item.unit_price_cents));
    lines.push_back({item.description, item.quantity, item.unit_price_cents, total,
                     item.tax_rate_bp.value_or(default_tax_rate_bp)});
  }
  return lines;
}

std::string number_prefix(std::string_view issued_on) {
  if (issued_on.size() < 4 || !base::is_char_boundary(issued_on, 4)) {
    return "0000";
  }
  return std::string(issued_on.substr(0, 4));
}

std::expected<void, InvoicingError> check_issue_date(std::string_view issued_on) {
  if (!base::parse_calendar_date(issued_on)) {
    return std::unexpected(
        invoicing_error(InvoicingError::Kind::issue_date_invalid, std::string(issued_on)));
  }
  return {};
}

std::expected<PreparedInvoice, InvoicingError> build_new_invoice(const NewInvoiceRequest& request,
                                                                 const InvoiceSettings& settings) {
  if (base::trim_white_space(request.customer_name).empty()) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::customer_name_empty));
  }
  if (request.items.empty()) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::no_items));
  }
  PreparedInvoice invoice;
  invoice.lines = build_invoice_lines(request.items, request.tax_rate_bp);
  invoice.breakdown = breakdown_of(invoice.lines, settings.small_business);
  invoice.tax_rate_bp =
      invoice.breakdown.groups.size() == 1 ? invoice.breakdown.groups.front().tax_rate_bp : 0;
  invoice.due_on = due_date(request.issued_on, settings.payment_terms_days);
  invoice.service_date_from = request.service_date_from.value_or(request.issued_on);
  invoice.service_date_to = request.service_date_to;
  invoice.issuer_tax_number = cleaned(settings.issuer_tax_number);
  invoice.issuer_vat_id = cleaned(settings.issuer_vat_id);
  invoice.buyer_reference = cleaned(request.buyer_reference);
  invoice.customer_postal_code = cleaned(request.customer_postal_code);
  invoice.customer_city = cleaned(request.customer_city);
  invoice.customer_country_code = cleaned(request.customer_country_code);
  invoice.customer_electronic_address = cleaned(request.customer_electronic_address);
  invoice.customer_electronic_address_scheme = cleaned(request.customer_electronic_address_scheme);
  invoice.small_business = settings.small_business;
  invoice.number_prefix = number_prefix(request.issued_on);
  return invoice;
}

}  // namespace mirevast::invoicing
