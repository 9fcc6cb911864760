#pragma once
// The invoice document as a file: laid out, then written so that the file named after the
// invoice is always either the earlier document or the whole new one, never a truncated PDF
// that might be sent.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "domains/invoicing/pdf/invoice_pdf_data.hpp"
#include "platform/pdf_pages.hpp"

namespace mirevast::invoicing {

// `folder` / `stem`.pdf, creating the folder and its parents; answers the file's path as text
// (characters that cannot be shown replaced), or the layout's or the file system's German text.
std::expected<std::string, std::string> write_invoice_pdf(
    const platform::PdfPagesOpener& open_pages, const InvoicePdfData& data,
    const std::filesystem::path& folder, std::string_view stem);

}  // namespace mirevast::invoicing
