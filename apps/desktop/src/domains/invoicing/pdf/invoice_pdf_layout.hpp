#pragma once
// The invoice page: the fixed German template laid out on A4 pages (margins 20 mm top and
// bottom, 18 mm left and right): heading, number and dates, sender and recipient side by side,
// the position table (broken between rows, its header repeated on every page), the net amount
// and tax per rate or the § 19 note, the total and the bank details. The template was once an
// HTML page with a style sheet; its flex rows are placed here by our own code, since no HTML
// engine without a display lays them out.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "domains/invoicing/pdf/invoice_pdf_data.hpp"
#include "platform/pdf_pages.hpp"

namespace mirevast::invoicing {

// The PDF bytes on pages `open_pages` opens, or the German text of why there are none (the
// drawing library's error, or no page engine). Each layout warning is logged.
std::expected<std::vector<std::uint8_t>, std::string> layout_invoice_pdf(
    const platform::PdfPagesOpener& open_pages, const InvoicePdfData& data);

}  // namespace mirevast::invoicing
