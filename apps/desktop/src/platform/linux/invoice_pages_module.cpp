// The invoice page engine's module: cairo, pango and their font stack, opened at the first
// invoice document made.
#include "platform/linux/cairo_pdf_pages.hpp"
#include "platform/linux/engine_entries.hpp"

std::expected<std::unique_ptr<mirevast::platform::PdfPages>, std::string> mirevast_invoice_pages(
    const mirevast::platform::PdfMargins& margins, const std::string& title) {
  return mirevast::platform::open_cairo_pdf_pages(margins, title);
}
