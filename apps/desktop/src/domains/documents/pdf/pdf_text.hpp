#pragma once
// A PDF's text layer as passages, page by page, and the note that tells the user which pages
// hold little or no text (most likely scans, which are not read yet).

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domains/documents/extraction_outcome.hpp"
#include "platform/pdf_reader.hpp"

namespace mirevast::documents {

enum class PageTextAmount {
  TextFound,    // at least 20 letters or digits
  LittleText,   // 1 to 19
  NoTextFound,  // none
};

struct PageText {
  std::string text;
  std::int64_t page = 0;  // from 1, by position
  PageTextAmount amount = PageTextAmount::NoTextFound;
  bool too_large = false;  // not read: its content outgrows what a page may cost
};

PageTextAmount classify_page_text(std::string_view text);

// The note for a PDF file when this program's PDF reading is missing.
std::string pdf_reading_missing_note();

// "Seite 3", "Seiten 2, 5, 9", or the first twelve and " und weitere".
std::string page_list_text(const std::vector<std::int64_t>& pages);

// The pages in order; the German note for the user when the file cannot be read.
std::expected<std::vector<PageText>, std::string> pdf_page_texts(
    platform::PdfReader& reader, std::span<const std::uint8_t> bytes);

// Passages of every page with their page number, numbered across the document; no heading
// carries over from one page to the next.
ExtractionOutcome extract_pdf_text(platform::PdfReader& reader,
                                   std::span<const std::uint8_t> bytes);

}  // namespace mirevast::documents
