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
#include <span>
#include <string>
#include <string_view>

#include "domains/invoicing/invoice_pdf_data.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

// The document record of a stored invoice.
InvoicePdfData invoice_pdf_data(const InvoiceRecord& invoice,
                                std::span<const InvoiceItemRecord> items,
                                const InvoiceSettings& settings);

// The written file's path. Once the file is written, a failure to store its path is reported
// (the file stays); a missing audit entry is only logged.
std::expected<std::string, InvoicingError> render_invoice_pdf(runtime::AppState& state,
                                                              const std::filesystem::path& folder,
                                                              std::string_view scope,
                                                              std::int64_t invoice_id);

}  // namespace mirevast::invoicing
