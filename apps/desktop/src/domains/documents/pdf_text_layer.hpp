#pragma once
// The text layer of a PDF file, page by page. The one place that knows the PDF library, so the
// rest of the archive sees only strings.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mirevast::documents {

// One UTF-8 string per page in page order (empty for a page without text); nothing when the
// file cannot be read, is locked by a password or is too large for the library.
std::optional<std::vector<std::string>> read_pdf_text_layer(std::span<const std::uint8_t> bytes);

}  // namespace mirevast::documents
