#pragma once
// Small PDF files with a real text layer, written byte by byte (with their cross-reference
// table), so that tests and benchmarks read PDFs without any sample file. Each page holds its
// lines in Helvetica, one line below the other; a page without lines stands for a scan.

#include <string>
#include <string_view>
#include <vector>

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
  std::vector<std::string> objects;
  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    kids += std::to_string(4 + 2 * i) + " 0 R ";
  }
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) +
                    " >>");
  objects.push_back(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string content = text_pdf_detail::page_content(pages[i]);
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R "
        ">> >> /Contents " +
        std::to_string(5 + 2 * i) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "endstream");
  }

  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    std::string number = std::to_string(offset);
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace mirevast::testing
