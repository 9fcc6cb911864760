/*
 * Lays the whole document out in memory before touching the disk, so a failed layout leaves an
 * earlier file as it was.
 */
#include "domains/invoicing/pdf/invoice_pdf_writer.hpp"

#include "base/replace_file.hpp"
#include "base/utf8.hpp"
#include "domains/invoicing/pdf/invoice_pdf_layout.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::invoicing {

std::expected<std::string, std::string> write_invoice_pdf(
    const platform::PdfPagesOpener& open_pages, const InvoicePdfData& data,
    const std::filesystem::path& folder, std::string_view stem) {
  auto bytes = layout_invoice_pdf(open_pages, data);
  if (!bytes) {
    return std::unexpected(std::move(bytes).error());
  }
  // The ending is appended as text, so a dot in the stem survives: "a.7" gives "a.7.pdf".
  const std::filesystem::path file = folder / (std::string(stem) + ".pdf");
  if (auto written = base::replace_file(file, *bytes); !written) {
    return std::unexpected(platform::file_error_text(written.error()));
  }
  return base::to_valid_utf8(file.string());
}

}  // namespace mirevast::invoicing
