/*
 * Turns a request and the settings into a PreparedInvoice, or into the first error met.
 * build_new_invoice fills the lines first, because the tax breakdown is summed from them, then
 * checks the service dates and codes and copies the cleaned texts. Nothing is shared between calls
 * and neither input is changed. check_issue_date is a separate call that build_new_invoice does
 * not make, so a caller relying on a valid issue date runs it too.
 */
#include "domains/invoicing/new_invoice.hpp"

#include "base/business_date.hpp"
#include "base/calendar_date.hpp"
#include "base/iso_codes.hpp"
#include "base/try.hpp"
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
  // The view points into the caller's string, so an owned copy goes out.
  return std::string(trimmed);
}

// None when the terms are zero or negative, the issue date does not parse or the sum has no date.
// For example, "2024-01-31" with 14 days gives "2024-02-14".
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

std::expected<TaxBreakdown, InvoicingError> breakdown_of(std::span<const InvoiceLine> lines,
                                                         bool small_business) {
  std::vector<TaxableLine> taxable;
  taxable.reserve(lines.size());
  for (const InvoiceLine& line : lines) {
    taxable.push_back({line.line_total_cents, line.tax_rate_bp});
  }
  TaxBreakdown breakdown = compute_tax_breakdown(taxable, small_business);
  // Checked again although each line passed its own limit: two lines at the limit make a net of
  // twice that, and tax can lift the gross over it when the net still fits.
  if (breakdown.overflowed || !base::within_amount_limit(breakdown.net_cents) ||
      !base::within_amount_limit(breakdown.gross_cents)) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::invoice_amount_too_large));
  }
  return breakdown;
}

std::expected<void, InvoicingError> check_service_dates(const NewInvoiceRequest& request) {
  const auto refused = [](InvoicingError::Kind kind, const std::string& given) {
    return std::unexpected(invoicing_error(kind, given));
  };
  // Without a start of its own the period starts on the issue date.
  std::optional<std::chrono::year_month_day> from = base::parse_business_date(request.issued_on);
  if (request.service_date_from) {
    from = base::parse_business_date(*request.service_date_from);
    if (!from) {
      return refused(InvoicingError::Kind::service_date_invalid, *request.service_date_from);
    }
  }
  if (request.service_date_to) {
    const auto to = base::parse_business_date(*request.service_date_to);
    if (!to) {
      return refused(InvoicingError::Kind::service_date_invalid, *request.service_date_to);
    }
    // Equal dates pass, as a period of one day. Without any readable start the end is compared
    // with itself, so the period does not count as reversed.
    if (*to < from.value_or(*to)) {
      return refused(InvoicingError::Kind::service_period_reversed, *request.service_date_to);
    }
  }
  return {};
}

// The currency exactly as given; the country as it is stored, trimmed.
std::expected<void, InvoicingError> check_codes(const NewInvoiceRequest& request,
                                                const std::optional<std::string>& country) {
  if (!base::is_iso_currency_code(request.currency)) {
    return std::unexpected(
        invoicing_error(InvoicingError::Kind::currency_invalid, request.currency));
  }
  // An absent or blank country arrives here as none and is accepted; only a given one must be a
  // valid code.
  if (country && !base::is_iso_country_code(*country)) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::country_invalid, *country));
  }
  return {};
}

}  // namespace

std::expected<std::vector<InvoiceLine>, InvoicingError> build_invoice_lines(
    std::span<const InvoiceLineItemInput> items, std::int64_t default_tax_rate_bp) {
  std::vector<InvoiceLine> lines;
  lines.reserve(items.size());
  // The first position that fails ends the whole build, so no partial list is returned.
  for (const InvoiceLineItemInput& item : items) {
    if (base::utf8_length(item.description) > kMaxDescriptionCharacters) {
      return std::unexpected(invoicing_error(InvoicingError::Kind::description_too_long));
    }
    if (item.quantity < 1) {
      return std::unexpected(invoicing_error(InvoicingError::Kind::quantity_not_positive));
    }
    if (item.unit_price_cents < 0) {
      return std::unexpected(invoicing_error(InvoicingError::Kind::unit_price_negative));
    }
    std::int64_t total = 0;
    // The overflow test comes first, so the limit is only compared with a true product: 3 at 1250
    // cents gives 3750.
    if (__builtin_mul_overflow(item.quantity, item.unit_price_cents, &total) ||
        !base::within_amount_limit(total)) {
      return std::unexpected(invoicing_error(InvoicingError::Kind::line_amount_too_large));
    }
    // A rate of 0 on the position is kept; only an absent one takes the default. The default is
    // therefore range-checked only through positions that use it.
    const std::int64_t rate = item.tax_rate_bp.value_or(default_tax_rate_bp);
    if (rate < 0 || rate > kMaxTaxRateBp) {
      return std::unexpected(invoicing_error(InvoicingError::Kind::tax_rate_out_of_range));
    }
    lines.push_back({item.description, item.quantity, item.unit_price_cents, total, rate});
  }
  return lines;
}

std::string number_prefix(std::string_view issued_on) {
  // Cutting inside a multi-byte character would leave broken UTF-8 in the prefix. The four bytes
  // are not checked to be digits.
  if (issued_on.size() < 4 || !base::is_char_boundary(issued_on, 4)) {
    return "0000";
  }
  return std::string(issued_on.substr(0, 4));
}

std::expected<void, InvoicingError> check_issue_date(std::string_view issued_on) {
  if (!base::parse_business_date(issued_on)) {
    return std::unexpected(
        invoicing_error(InvoicingError::Kind::issue_date_invalid, std::string(issued_on)));
  }
  return {};
}

std::expected<PreparedInvoice, InvoicingError> build_new_invoice(const NewInvoiceRequest& request,
                                                                 const InvoiceSettings& settings) {
  // Trimmed for this test only. PreparedInvoice carries no customer name, address, issue date or
  // currency, so the caller takes those from the request.
  if (base::trim_white_space(request.customer_name).empty()) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::customer_name_empty));
  }
  if (request.items.empty()) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::no_items));
  }
  PreparedInvoice invoice;
  MIREVAST_TRY(invoice.lines, build_invoice_lines(request.items, request.tax_rate_bp));
  MIREVAST_TRY(invoice.breakdown, breakdown_of(invoice.lines, settings.small_business));
  MIREVAST_TRY(check_service_dates(request));
  // Cleaned before the check so that the code tested is the one stored: " DE " is tested as "DE".
  invoice.customer_country_code = cleaned(request.customer_country_code);
  MIREVAST_TRY(check_codes(request, invoice.customer_country_code));
  // Rates of 1900 and 700 on one invoice give 0 here, as does a single group at 0, so only the
  // breakdown tells a mixed invoice from an untaxed one.
  invoice.tax_rate_bp =
      invoice.breakdown.groups.size() == 1 ? invoice.breakdown.groups.front().tax_rate_bp : 0;
  invoice.due_on = due_date(request.issued_on, settings.payment_terms_days);
  // The same fallback as in check_service_dates, so the stored start is the one the end was
  // compared with. A missing end stays none.
  invoice.service_date_from = request.service_date_from.value_or(request.issued_on);
  invoice.service_date_to = request.service_date_to;
  invoice.issuer_tax_number = cleaned(settings.issuer_tax_number);
  invoice.issuer_vat_id = cleaned(settings.issuer_vat_id);
  invoice.buyer_reference = cleaned(request.buyer_reference);
  invoice.customer_postal_code = cleaned(request.customer_postal_code);
  invoice.customer_city = cleaned(request.customer_city);
  invoice.customer_electronic_address = cleaned(request.customer_electronic_address);
  invoice.customer_electronic_address_scheme = cleaned(request.customer_electronic_address_scheme);
  invoice.small_business = settings.small_business;
  invoice.number_prefix = number_prefix(request.issued_on);
  return invoice;
}

}  // namespace mirevast::invoicing
