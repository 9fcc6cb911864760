#pragma once
// Reading by text recognition the pages of a PDF that its text layer left without text (or
// with only a stamped number or a few words), picture by picture, and storing what was read
// between the passages of the text layer in page order. The document's state, extractor and
// note then tell how much was read and name every page that was not, with its reason.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// The note now standing for the user, or none. Of the record only its extraction error is
// used. A file that is no readable PDF gives a note and touches nothing; a failure to read or
// write the document is the error.
std::expected<std::optional<std::string>, SourceError> recognise_pdf_pages(
    runtime::AppState& state, std::string_view scope, const Source& source,
    std::span<const std::uint8_t> bytes);

}  // namespace mirevast::documents
