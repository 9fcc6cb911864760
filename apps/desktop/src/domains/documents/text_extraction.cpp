/*
 * Picks a reader by media type and returns its result as an outcome. Tables and plain text first
 * pass through decode_utf8_text, whose error text becomes the note of a Failed outcome; the
 * decoded view is then cut into passages. PDF bytes go undecoded to extract_pdf_text, and pictures
 * are not read here but answered with NeedsTextRecognition.
 */
#include "domains/documents/text_extraction.hpp"

#include "base/utf8.hpp"
#include "domains/documents/pdf/pdf_text.hpp"
#include "domains/documents/table_text.hpp"
#include "domains/documents/text_passages.hpp"

namespace mirevast::documents {

namespace {

constexpr std::string_view kPicture =
    "Der Text steckt in Bildern und wird per Texterkennung gelesen. Die Datei ist gespeichert "
    "und bleibt erhalten.";

ExtractionOutcome extract_table(std::span<const std::uint8_t> bytes, char delimiter) {
  auto text = decode_utf8_text(bytes);
  if (!text) {
    return Failed{std::move(text).error()};
  }
  auto records = read_table_records(*text, delimiter);
  if (!records) {
    return Failed{std::move(records).error()};
  }
  return Extracted{table_passages(*records, delimiter)};
}

ExtractionOutcome extract_plain_text(std::span<const std::uint8_t> bytes) {
  auto text = decode_utf8_text(bytes);
  if (!text) {
    return Failed{std::move(text).error()};
  }
  // Text made only of blank lines is still Extracted, with an empty list of passages.
  return Extracted{passages_from_text(*text)};
}

}  // namespace

// The view points into the caller's bytes, so it is valid only as long as they are.
std::expected<std::string_view, std::string> decode_utf8_text(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const auto fault = base::find_utf8_fault(text)) {
    return std::unexpected("Die Datei ist nicht als UTF-8-Text lesbar (Position " +
                           std::to_string(fault->offset) + ").");
  }
  return text;
}

ExtractionOutcome extract_document_text(platform::PdfReader& pdf,
                                        std::span<const std::uint8_t> bytes,
                                        std::string_view media_type) {
  // Tested before the "text/" prefix below, which would otherwise take both table types as plain
  // text.
  if (media_type == "text/tab-separated-values" || media_type == "text/csv") {
    return extract_table(bytes, media_type.ends_with("csv") ? ',' : '\t');
  }
  if (media_type.starts_with("text/")) {
    return extract_plain_text(bytes);
  }
  if (media_type == "application/pdf") {
    return extract_pdf_text(pdf, bytes);
  }
  if (media_type.starts_with("image/")) {
    return NeedsTextRecognition{std::string(kPicture)};
  }
  // The comparisons are case-sensitive, so "Text/CSV" ends up here as well.
  return Unsupported{"Für das Format " + std::string(media_type) +
                     " gibt es noch keine Texterkennung."};
}

}  // namespace mirevast::documents
