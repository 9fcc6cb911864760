/*
 * Loads an invoice, its items and the settings from the database into one value, and separately
 * checks that such a value is enough to make a document.
 */
#include "domains/invoicing/document_inputs.hpp"

#include "base/try.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "domains/invoicing/present_text.hpp"

namespace mirevast::invoicing {

std::expected<DocumentInputs, InvoicingError> read_document_inputs(sqlite3* db,
                                                                   std::string_view scope,
                                                                   std::int64_t invoice_id) {
  DocumentInputs inputs;
  // Read first, so an invoice the scope does not hold ends the call before the items and the
  // settings are read.
  MIREVAST_TRY(inputs.invoice, from_result(get_invoice(db, invoice_id, scope)));
  MIREVAST_TRY(inputs.items, from_result(list_invoice_items(db, invoice_id, scope)));
  MIREVAST_TRY(inputs.settings, from_result(load_invoice_settings(db)));
  return inputs;
}

std::expected<void, InvoicingError> require_document_inputs(const DocumentInputs& inputs) {
  if (is_blank(inputs.settings.issuer_name)) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::issuer_name_missing));
  }
  // Reached only with an issuer name present, so one call reports one problem.
  if (inputs.items.empty()) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::document_without_items));
  }
  return {};
}

}  // namespace mirevast::invoicing
