#pragma once
// What the business must have told as the issuer before an invoice is booked: its name, its full
// address (street, postal code and city) and a tax number or a VAT id. An invoice without them
// is no proper invoice (§ 14 Abs. 4 UStG), yet its number, once taken, is gone for good, and the
// tax identity is fixed on the invoice when it is booked; so the create is refused before any
// number is drawn. Invoices booked before stay as they are.

#include <expected>
#include <string_view>

#include "domains/invoicing/invoice_settings.hpp"
#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::invoicing {

// The settings' keys of the missing parts, one line each; the tax identity is one part of two
// keys, named by kMissingTaxIdentity.
inline constexpr std::string_view kMissingTaxIdentity = "issuerTaxNumber|issuerVatId";

// issuer_incomplete (refused before anything was written) naming every missing part in the order
// of the settings form, else nothing.
std::expected<void, InvoicingError> require_invoice_issuer(const InvoiceSettings& settings);

}  // namespace mirevast::invoicing
