#pragma once
// The text layer of a PDF file, page by page. The one place that knows the PDF library, so the
// rest of the archive sees only strings.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mirevast::documents {

struct LayerPage {
  std::string text;        // UTF-8, empty for a page without text
  bool too_large = false;  // its content outgrows what a page may cost: not read
};

// The pages in page order; nothing when the file cannot be read, is locked by a password or is
// too large for the library.
std::optional<std::vector<LayerPage>> read_pdf_text_layer(std::span<const std::uint8_t> bytes);

}  // namespace mirevast::documents
