/*
 * Maps the invoice settings record to its JSON names and storage keys in a single table, and loads
 * and stores the record through it. Neither function names a field itself, so a new member of the
 * record takes part only once it has an entry here. The database handle comes from the caller and
 * is just passed on.
 */
#include "settings/invoice_settings.hpp"

namespace mirevast::settings {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. C++ guards the initialisation of a local static, so first calls from several threads
// still build it once.
const RecordForm<InvoiceSettings>& invoice_settings_form() {
  using S = InvoiceSettings;
  // Each entry ties a JSON name and a storage key to a member pointer. Renaming the member is
  // harmless, but a changed storage key no longer matches rows written under the old one.
  static const RecordForm<S> form{
      "InvoiceSettings",
      {
          field("issuerName", "invoice_issuer_name", &S::issuer_name, TextForm{}),
          field("issuerAddress", "invoice_issuer_address", &S::issuer_address, TextForm{}),
          field("issuerTaxNumber", "invoice_issuer_tax_number", &S::issuer_tax_number, TextForm{}),
          field("issuerVatId", "invoice_issuer_vat_id", &S::issuer_vat_id, TextForm{}),
          field("bankIban", "invoice_bank_iban", &S::bank_iban, TextForm{}),
          field("bankBic", "invoice_bank_bic", &S::bank_bic, TextForm{}),
          field("footerNote", "invoice_footer_note", &S::footer_note, TextForm{}),
          field("defaultTaxRateBp", "invoice_default_tax_rate_bp", &S::default_tax_rate_bp,
                Int64Form{}),
          field("smallBusiness", "invoice_small_business", &S::small_business, DigitFlagForm{}),
          field("paymentTermsDays", "invoice_payment_terms_days", &S::payment_terms_days,
                Int64Form{}),
          field("numberPrefix", "invoice_number_prefix", &S::number_prefix, TextForm{}),
          field("issuerPostalCode", "invoice_issuer_postal_code", &S::issuer_postal_code,
                TextForm{}),
          field("issuerCity", "invoice_issuer_city", &S::issuer_city, TextForm{}),
          field("issuerCountryCode", "invoice_issuer_country_code", &S::issuer_country_code,
                TextForm{}),
          field("issuerElectronicAddress", "invoice_issuer_electronic_address",
                &S::issuer_electronic_address, TextForm{}),
          field("issuerElectronicAddressScheme", "invoice_issuer_electronic_address_scheme",
                &S::issuer_electronic_address_scheme, TextForm{}),
          field("issuerContactName", "invoice_issuer_contact_name", &S::issuer_contact_name,
                TextForm{}),
          field("issuerContactPhone", "invoice_issuer_contact_phone", &S::issuer_contact_phone,
                TextForm{}),
          field("issuerContactEmail", "invoice_issuer_contact_email", &S::issuer_contact_email,
                TextForm{}),
      }};
  return form;
}

std::expected<InvoiceSettings, db::DbError> load_invoice_settings(sqlite3* db) {
  // The default-constructed record passed along supplies the starting values, so defaults are set
  // by the member initialisers of the struct and not here.
  return load_record(db, invoice_settings_form(), InvoiceSettings{});
}

std::expected<void, db::DbError> store_invoice_settings(sqlite3* db,
                                                        const InvoiceSettings& settings) {
  return store_record(db, invoice_settings_form(), settings);
}

}  // namespace mirevast::settings
