#pragma once
// Small PDF files with a real text layer, written byte by byte (with their cross-reference
// table), so that tests and benchmarks read PDFs without any sample file. Each page holds its
// lines in Helvetica, one line below the other; a page without lines stands for a scan.

#include <string>
#include <string_view>
#include <vector>

#include "support/pdf_objects.hpp"

namespace mirevast::testing {

using PdfPage = std::vector<std::string>;  // lines, UTF-8 within Latin-1

namespace text_pdf_detail {

// A PDF literal string in WinAnsi bytes: Latin-1 characters as one byte, ( ) \ escaped.
inline std::string pdf_literal(std::string_view utf8) {
  std::string out = "(";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      byte = static_cast<unsigned char>(((byte & 0x1F) << 6) | (utf8[++i] & 0x3F));
    }
    if (byte == '(' || byte == ')' || byte == '\\') {
      out.push_back('\\');
    }
    out.push_back(static_cast<char>(byte));
  }
  return out + ")";
}

inline std::string page_content(const PdfPage& lines) {
  if (lines.empty()) {
    return {};
  }
  std::string content = "BT /F1 11 Tf 72 770 Td 14 TL\n";
  for (const std::string& line : lines) {
    // An empty line is a wider gap, which the reader takes for the end of a paragraph.
    content += line.empty() ? "0 -30 Td\n" : pdf_literal(line) + " Tj T*\n";
  }
  return content + "ET\n";
}

}  // namespace text_pdf_detail

inline std::string text_pdf(const std::vector<PdfPage>& pages) {
  std::vector<PdfTestPage> typed;
  for (const PdfPage& page : pages) {
    typed.push_back({text_pdf_detail::page_content(page), {}, "/MediaBox [0 0 595 842]", true});
  }
  return pdf_of_pages(typed);
}

}  // namespace mirevast::testing
