#pragma once
// The business as the issuer of invoices: name, address, tax identity, bank account, footer,
// default tax rate, the small-business rule, payment term, number prefix and the seller data an
// XRechnung needs. Texts are kept exactly as given; nothing is checked here.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string>

#include "base/record_form.hpp"
#include "db/db_error.hpp"
#include "db/settings_store.hpp"

namespace mirevast::invoicing {

struct InvoiceSettings {
  std::string issuer_name;
  std::string issuer_address;
  std::string issuer_tax_number;
  std::string issuer_vat_id;
  std::string bank_iban;
  std::string bank_bic;
  std::string footer_note;
  std::int64_t default_tax_rate_bp = 0;  // 1900 is 19 %
  bool small_business = false;           // stored "1"/"0"
  std::int64_t payment_terms_days = 0;
  std::string number_prefix;
  std::string issuer_postal_code;
  std::string issuer_city;
  std::string issuer_country_code = "DE";
  std::string issuer_electronic_address;
  std::string issuer_electronic_address_scheme = "EM";  // "EM": an e-mail address
  std::string issuer_contact_name;
  std::string issuer_contact_phone;
  std::string issuer_contact_email;

  bool operator==(const InvoiceSettings&) const = default;
};

// The nineteen members in declaration order, all required on input.
const base::RecordForm<InvoiceSettings>& invoice_settings_form();

std::expected<InvoiceSettings, db::DbError> load_invoice_settings(sqlite3* db);
std::expected<void, db::DbError> store_invoice_settings(sqlite3* db,
                                                        const InvoiceSettings& settings);

}  // namespace mirevast::invoicing
