/*
 * Maps a loaded invoice and its settings to page data, has the document written and, for a local
 * invoice, records where it went. render_invoice_pdf runs its steps in a fixed order: write guard,
 * connection, inputs, check, file, stored path, audit entry. A failure in any step before the
 * audit entry ends the call with that error, so a refused or incomplete invoice produces no file.
 */
#include "domains/invoicing/pdf/invoice_pdf_rendering.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/local_write_block.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/invoicing/document_inputs.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "domains/invoicing/invoicing_service.hpp"
#include "domains/invoicing/pdf/invoice_pdf_writer.hpp"
#include "domains/invoicing/postal_address.hpp"
#include "domains/invoicing/stored_tax_breakdown.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

namespace {

constexpr std::string_view kTarget = "mirevast::invoicing::pdf";

}  // namespace

InvoicePdfData invoice_pdf_data(std::string_view label, const DocumentInputs& inputs) {
  const InvoiceRecord& invoice = inputs.invoice;
  const InvoiceSettings& settings = inputs.settings;
  // The stored totals and the positions are both handed over so that they can be compared. There
  // is no error path here: a mismatch does not stop the document, and subtotal and total below are
  // taken from the row either way.
  const auto groups =
      check_stored_tax_breakdown(label, stored_totals_of(invoice), taxable_lines_of(inputs.items));
  InvoicePdfData d;
  d.invoice_number = invoice.invoice_number;
  d.issued_on = invoice.issued_on;
  d.issuer_name = settings.issuer_name;
  d.issuer_address = address_with_place(settings.issuer_address, settings.issuer_postal_code,
                                        settings.issuer_city);
  d.bank_iban = settings.bank_iban;
  d.bank_bic = settings.bank_bic;
  d.footer_note = settings.footer_note;
  d.customer_name = invoice.customer_name;
  // Postal code and city are optional on the invoice; an absent one is passed on as empty text.
  d.customer_address =
      address_with_place(invoice.customer_address, invoice.customer_postal_code.value_or(""),
                         invoice.customer_city.value_or(""));
  d.lines = to_pdf_line_items(inputs.items);
  d.tax_rows = pdf_tax_rows(groups);
  d.currency = invoice.currency;
  d.issuer_tax_number = invoice.issuer_tax_number;
  d.issuer_vat_id = invoice.issuer_vat_id;
  d.service_date_from = invoice.service_date_from;
  d.service_date_to = invoice.service_date_to;
  d.due_on = invoice.due_on;
  d.subtotal_cents = invoice.subtotal_cents;
  d.total_cents = invoice.total_cents;
  // The flag is stored as an integer; any value but 0 counts as set.
  d.small_business = invoice.small_business != 0;
  return d;
}

std::expected<std::string, InvoicingError> write_invoice_document(
    runtime::AppState& state, const DocumentInputs& inputs, const std::filesystem::path& folder,
    std::string_view stem) {
  auto path = write_invoice_pdf(state.service<InvoicingService>().invoice_pages,
                                invoice_pdf_data(stem, inputs), folder, stem);
  // Layout and file system failures arrive as the same kind of text, and both become
  // document_not_written.
  if (!path) {
    return std::unexpected(
        invoicing_error(InvoicingError::Kind::document_not_written, std::move(path).error()));
  }
  return std::move(*path);
}

std::expected<std::string, InvoicingError> render_invoice_pdf(runtime::AppState& state,
                                                              const std::filesystem::path& folder,
                                                              std::string_view scope,
                                                              std::int64_t invoice_id) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::invoice_operation);
  // Has to be a named object: it keeps the span entered until the function returns, whichever step
  // ends it.
  const logging::SpanScope entered(flow.span);
  logging::info(
      kTarget, "invoice pdf generation started",
      {{"correlation_id", flow.id.to_string()}, {"invoice_id", std::to_string(invoice_id)}});
  // Asked before a connection is taken or a file written, so a refused call leaves neither
  // database nor folder changed.
  if (auto blocked =
          account::block_local_business_write(state.pool, "commerce", state.runtime_mode)) {
    return std::unexpected(invoicing_error(std::move(*blocked)));
  }
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // Borrowed from `connection`, which has to stay in scope as long as db is used.
  sqlite3* const db = connection.get();
  MIREVAST_TRY(const DocumentInputs inputs, read_document_inputs(db, scope, invoice_id));
  MIREVAST_TRY(require_document_inputs(inputs));
  // Named by id alone, so invoice 42 always goes to 42.pdf and a second run replaces the first
  // document.
  MIREVAST_TRY(std::string path,
               write_invoice_document(state, inputs, folder, std::to_string(invoice_id)));
  // Stored only after the file is written, so the row does not point to a document that failed to
  // be made.
  MIREVAST_TRY(from_result(set_invoice_pdf_path(db, path, invoice_id, scope)));
  audit::audit_committed_write(db, scope, "invoice_pdf_generated", "invoice", invoice_id,
                               std::nullopt);
  return path;
}

}  // namespace mirevast::invoicing
