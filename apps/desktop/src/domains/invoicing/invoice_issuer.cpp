/*
 * Collects the missing issuer details from the settings and refuses with all of them in one error,
 * so the user need not discover them one by one.
 */
#include "domains/invoicing/invoice_issuer.hpp"

#include <string>

#include "domains/invoicing/present_text.hpp"

namespace mirevast::invoicing {

std::expected<void, InvoicingError> require_invoice_issuer(const InvoiceSettings& settings) {
  // With only the address and both tax fields blank, this becomes "issuerAddress", a line break
  // and "issuerTaxNumber|issuerVatId".
  std::string missing;
  const auto note = [&missing](bool absent, std::string_view key) {
    if (absent) {
      missing.append(missing.empty() ? "" : "\n").append(key);
    }
  };
  note(is_blank(settings.issuer_name), "issuerName");
  note(is_blank(settings.issuer_address), "issuerAddress");
  note(is_blank(settings.issuer_postal_code), "issuerPostalCode");
  note(is_blank(settings.issuer_city), "issuerCity");
  note(is_blank(settings.issuer_tax_number) && is_blank(settings.issuer_vat_id),
       kMissingTaxIdentity);
  if (missing.empty()) {
    return {};
  }
  return std::unexpected(
      refused_write(invoicing_error(InvoicingError::Kind::issuer_incomplete, std::move(missing))));
}

}  // namespace mirevast::invoicing
