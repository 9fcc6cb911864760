#pragma once
// Reading the text out of one stored document, chosen by its media type: plain text, CSV and
// TSV tables, and the text layer of a PDF become passages; a picture, a scan, a broken file
// or an unknown format becomes a German note for the user. No input or output, no database.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "domains/documents/extraction_outcome.hpp"
#include "platform/pdf_reader.hpp"

namespace mirevast::documents {

// Never fails: every problem is an outcome with its note, and the file stays stored. The media
// type is compared exactly, so "text/csv; charset=utf-8" is read as plain text.
ExtractionOutcome extract_document_text(platform::PdfReader& pdf,
                                        std::span<const std::uint8_t> bytes,
                                        std::string_view media_type);

// The bytes as text, unchanged (a byte-order mark stays); or the note naming the offset of the
// first byte that is not UTF-8.
std::expected<std::string_view, std::string> decode_utf8_text(std::span<const std::uint8_t> bytes);

}  // namespace mirevast::documents
