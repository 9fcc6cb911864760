#pragma once
// The one way to reach a hosted invoice by an id that came from the page or the assistant: the
// id must look like a backend id (letters, digits and "-", at most 64), and the invoice must be
// one of the signed-in account's organisation. Items and payments carry no organisation of
// their own, so they are read only after this check.

#include <expected>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/invoicing/cloud/invoice_rows.hpp"
#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::invoicing {

// The hosted backend as the signed-in account reaches it.
struct CloudAccount {
  const cloud::CloudSettings& settings;
  std::string_view access_token;
};

// An id of another form is `invoice_not_found` without a request.
bool is_cloud_invoice_id(std::string_view id);

// The organisation's invoice; an unknown id, another organisation's or one of another form is
// `invoice_not_found`.
std::expected<InvoiceRow, InvoicingError> require_cloud_invoice(const CloudAccount& account,
                                                                std::string_view invoice_id);

}  // namespace mirevast::invoicing
