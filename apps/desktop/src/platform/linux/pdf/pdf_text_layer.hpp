#pragma once
// The text layer of a PDF file, page by page, through the PDF library that lays text out in
// reading order.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pdf_reader.hpp"

namespace mirevast::platform {

// The pages in page order; nothing when the file cannot be read, is locked by a password or is
// too large for the library.
std::optional<std::vector<PdfLayerPage>> read_pdf_text_layer(std::span<const std::uint8_t> bytes);

}  // namespace mirevast::platform
