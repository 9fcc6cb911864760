#pragma once
// The electronic invoice of a stored invoice: an OASIS UBL 2.1 Invoice in the German XRechnung
// 3.0 usage of EN 16931, written line by line into one text (no XML library, no tree), so the
// same invoice always gives the same bytes. Whether the invoice has what the rules demand is
// settled before (the export's checks); the writer never refuses and leaves out an element
// whose data is missing. Two things it does on its own so the document stays one that
// receivers accept: a small-business invoice with positions always carries its exempt (E) tax
// subtotal, also when its positions add up to nothing, and control characters that XML cannot
// hold (all but tab, line feed and carriage return) are dropped from every text. Pure.

#include <optional>
#include <span>
#include <string>

#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/invoice_settings.hpp"

namespace mirevast::invoicing {

// The seller as the document names it: name, address and bank account as stored in the
// settings, the tax identity recorded on the invoice, the other fields trimmed from the settings
// (none when blank).
struct XRechnungSeller {
  std::string issuer_name;
  std::string issuer_address;
  std::string bank_iban;
  std::string bank_bic;
  std::optional<std::string> issuer_tax_number;
  std::optional<std::string> issuer_vat_id;
  std::optional<std::string> issuer_postal_code;
  std::optional<std::string> issuer_city;
  std::optional<std::string> issuer_country_code;
  std::optional<std::string> issuer_electronic_address;
  std::optional<std::string> issuer_electronic_address_scheme;
  std::optional<std::string> issuer_contact_name;
  std::optional<std::string> issuer_contact_phone;
  std::optional<std::string> issuer_contact_email;
};

XRechnungSeller xrechnung_seller(const InvoiceSettings& settings, const InvoiceRecord& invoice);

// The UTF-8 document; every line ends with a line feed. Its totals come from the positions.
std::string render_xrechnung_xml(const InvoiceRecord& invoice,
                                 std::span<const InvoiceItemRecord> items,
                                 const XRechnungSeller& seller);

}  // namespace mirevast::invoicing
