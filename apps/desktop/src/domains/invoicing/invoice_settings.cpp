/*
 * Loads and saves the issuer's settings by way of one table of fields. Each entry ties a JSON
 * name, a storage key and a struct member to the form that converts the value, and loading and
 * storing both work from that table. A member added to the struct but not to the table would be
 * neither loaded nor saved.
 */
#include "domains/invoicing/invoice_settings.hpp"

namespace mirevast::invoicing {

const base::RecordForm<InvoiceSettings>& invoice_settings_form() {
  using S = InvoiceSettings;
  // Built on the first call and shared from then on; C++ runs that build once even when several
  // threads arrive together. The storage keys name values already saved, so renaming one cuts the
  // setting off from what is stored under the old key.
  static const base::RecordForm<S> form{
      "InvoiceSettings",
      {
          base::field("issuerName", "invoice_issuer_name", &S::issuer_name, base::TextForm{}),
          base::field("issuerAddress", "invoice_issuer_address", &S::issuer_address,
                      base::TextForm{}),
          base::field("issuerTaxNumber", "invoice_issuer_tax_number", &S::issuer_tax_number,
                      base::TextForm{}),
          base::field("issuerVatId", "invoice_issuer_vat_id", &S::issuer_vat_id, base::TextForm{}),
          base::field("bankIban", "invoice_bank_iban", &S::bank_iban, base::TextForm{}),
          base::field("bankBic", "invoice_bank_bic", &S::bank_bic, base::TextForm{}),
          base::field("footerNote", "invoice_footer_note", &S::footer_note, base::TextForm{}),
          base::field("defaultTaxRateBp", "invoice_default_tax_rate_bp", &S::default_tax_rate_bp,
                      base::Int64Form{}),
          base::field("smallBusiness", "invoice_small_business", &S::small_business,
                      base::DigitFlagForm{}),
          base::field("paymentTermsDays", "invoice_payment_terms_days", &S::payment_terms_days,
                      base::Int64Form{}),
          base::field("numberPrefix", "invoice_number_prefix", &S::number_prefix, base::TextForm{}),
          base::field("issuerPostalCode", "invoice_issuer_postal_code", &S::issuer_postal_code,
                      base::TextForm{}),
          base::field("issuerCity", "invoice_issuer_city", &S::issuer_city, base::TextForm{}),
          base::field("issuerCountryCode", "invoice_issuer_country_code", &S::issuer_country_code,
                      base::TextForm{}),
          base::field("issuerElectronicAddress", "invoice_issuer_electronic_address",
                      &S::issuer_electronic_address, base::TextForm{}),
          base::field("issuerElectronicAddressScheme", "invoice_issuer_electronic_address_scheme",
                      &S::issuer_electronic_address_scheme, base::TextForm{}),
          base::field("issuerContactName", "invoice_issuer_contact_name", &S::issuer_contact_name,
                      base::TextForm{}),
          base::field("issuerContactPhone", "invoice_issuer_contact_phone",
                      &S::issuer_contact_phone, base::TextForm{}),
          base::field("issuerContactEmail", "invoice_issuer_contact_email",
                      &S::issuer_contact_email, base::TextForm{}),
      }};
  return form;
}

// The default-built record brings the struct's own starting values, such as country "DE" and
// address scheme "EM".
std::expected<InvoiceSettings, db::DbError> load_invoice_settings(sqlite3* db) {
  return db::load_record(db, invoice_settings_form(), InvoiceSettings{});
}

// Uses the same table as loading, so each value is written in the form that loading expects.
std::expected<void, db::DbError> store_invoice_settings(sqlite3* db,
                                                        const InvoiceSettings& settings) {
  return db::store_record(db, invoice_settings_form(), settings);
}

}  // namespace mirevast::invoicing
