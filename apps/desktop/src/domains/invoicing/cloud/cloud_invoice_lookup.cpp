/*
 * Lets an id from outside reach the backend only in a fixed form, then reads the invoice under the
 * account's organisation.
 */
#include "domains/invoicing/cloud/cloud_invoice_lookup.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"

namespace mirevast::invoicing {

namespace {

// A UUID in its usual text form has 36 characters and passes; 65 characters do not.
constexpr std::size_t kLongestId = 64;

// ASCII ranges rather than std::isalnum, so the result does not depend on the locale.
bool is_id_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

bool is_cloud_invoice_id(std::string_view id) {
  return !id.empty() && id.size() <= kLongestId && std::ranges::all_of(id, is_id_character);
}

std::expected<InvoiceRow, InvoicingError> require_cloud_invoice(const CloudAccount& account,
                                                                std::string_view invoice_id) {
  if (!is_cloud_invoice_id(invoice_id)) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::invoice_not_found));
  }
  MIREVAST_TRY(auto invoice, from_result(fetch_cloud_invoice(account.settings, account.access_token,
                                                             invoice_id)));
  // A failed request has already returned its own error above; an empty answer means the
  // organisation has no such invoice.
  if (!invoice) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::invoice_not_found));
  }
  return std::move(*invoice);
}

}  // namespace mirevast::invoicing
