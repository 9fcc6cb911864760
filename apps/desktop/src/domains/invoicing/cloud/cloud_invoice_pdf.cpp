/*
 * Makes the PDF of a hosted invoice in four steps that each stop at the first error: read the
 * inputs, check them, write the file, record its path on the backend.
 */
#include "domains/invoicing/cloud/cloud_invoice_pdf.hpp"

#include "base/try.hpp"
#include "domains/invoicing/cloud/cloud_document_inputs.hpp"
#include "domains/invoicing/cloud/cloud_invoice_calls.hpp"
#include "domains/invoicing/pdf/invoice_pdf_rendering.hpp"

namespace mirevast::invoicing {

std::expected<std::string, InvoicingError> render_cloud_invoice_pdf(
    runtime::AppState& state, const CloudAccount& account, std::string_view invoice_id,
    const std::filesystem::path& folder) {
  MIREVAST_TRY(const DocumentInputs inputs, read_cloud_document_inputs(state, account, invoice_id));
  // Checked before writing, so that inputs refused here leave no file behind.
  MIREVAST_TRY(require_document_inputs(inputs));
  MIREVAST_TRY(std::string path,
               write_invoice_document(state, inputs, folder, "cloud-" + std::string(invoice_id)));
  // Comes last because the path is known only once the file is written.
  MIREVAST_TRY(from_result(
      set_cloud_invoice_pdf_path(account.settings, account.access_token, invoice_id, path)));
  return path;
}

}  // namespace mirevast::invoicing
