#pragma once
// The PDF of one local invoice of an account, as the command and the assistant make it: it
// prints what the invoice row and its positions store (the figures fixed at issue, its own tax
// identity), and only the issuer's name, address, bank account and footer from the current
// settings. The file is named after the invoice id, its path stored on the row, and every
// document made leaves the audit entry "invoice_pdf_generated". In the shipped mode the
// local-write guard refuses every call.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "domains/invoicing/document_inputs.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/pdf/invoice_pdf_data.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

// The document record of a stored invoice, local or hosted; `label` names the invoice in the
// warning about positions that do not give its stored tax.
InvoicePdfData invoice_pdf_data(std::string_view label, const DocumentInputs& inputs);

// `folder`/`stem`.pdf of a checked invoice (require_document_inputs), on the state's invoice
// page engine; `stem` is also the label above. The written file's path.
std::expected<std::string, InvoicingError> write_invoice_document(
    runtime::AppState& state, const DocumentInputs& inputs, const std::filesystem::path& folder,
    std::string_view stem);

// The written file's path. Once the file is written, a failure to store its path is reported
// (the file stays); a missing audit entry is only logged.
std::expected<std::string, InvoicingError> render_invoice_pdf(runtime::AppState& state,
                                                              const std::filesystem::path& folder,
                                                              std::string_view scope,
                                                              std::int64_t invoice_id);

}  // namespace mirevast::invoicing
