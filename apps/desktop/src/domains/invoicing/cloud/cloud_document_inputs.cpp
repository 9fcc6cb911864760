/*
 * Gathers what a document of one hosted invoice needs: three reads from the backend, then one from
 * the device's database. The first failure ends the sequence, so a caller gets complete inputs or
 * an error.
 */
#include "domains/invoicing/cloud/cloud_document_inputs.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"
#include "domains/invoicing/cloud/cloud_invoice_record.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

namespace {

std::expected<InvoiceBuyerRow, InvoicingError> buyer_of(const CloudAccount& account,
                                                        std::string_view invoice_id) {
  MIREVAST_TRY(auto buyer, from_result(fetch_cloud_invoice_buyer(
                               account.settings, account.access_token, invoice_id)));
  // The read can succeed and still find no row; that case becomes an error here, so the callers
  // can use the buyer without testing for it.
  if (!buyer) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::invoice_not_found));
  }
  return std::move(*buyer);
}

std::expected<InvoiceSettings, InvoicingError> current_settings(runtime::AppState& state) {
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(load_invoice_settings(connection.get()));
}

}  // namespace

std::expected<DocumentInputs, InvoicingError> read_cloud_document_inputs(
    runtime::AppState& state, const CloudAccount& account, std::string_view invoice_id) {
  MIREVAST_TRY(const InvoiceRow row, require_cloud_invoice(account, invoice_id));
  MIREVAST_TRY(const InvoiceBuyerRow address, buyer_of(account, invoice_id));
  MIREVAST_TRY(const auto items, from_result(fetch_cloud_invoice_items(
                                     account.settings, account.access_token, invoice_id)));
  // The invoice's tax rate goes along with the items because their conversion takes it as well.
  // The settings start out empty and are filled just below.
  DocumentInputs inputs{
      invoice_record_of(row, address), invoice_item_records_of(items, row.tax_rate_bp), {}};
  MIREVAST_TRY(inputs.settings, current_settings(state));
  return inputs;
}

}  // namespace mirevast::invoicing
