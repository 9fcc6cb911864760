#pragma once
// The pages of a PDF document on cairo's PDF surface, their text laid out and shaped by pango
// with its fonts embedded: the invoice page engine of its module.

#include <expected>
#include <memory>
#include <string>

#include "platform/pdf_pages.hpp"

namespace mirevast::platform {

std::expected<std::unique_ptr<PdfPages>, std::string> open_cairo_pdf_pages(
    const PdfMargins& margins, const std::string& title);

}  // namespace mirevast::platform
