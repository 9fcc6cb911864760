#pragma once
// The follow-up of an import whose text turned out to be (partly) a picture: the stored
// original is read back from the originals folder and goes through text recognition, a picture
// as a whole, a PDF page by page.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "domains/documents/pdf/pdf_page_recognition.hpp"
#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// The note now standing for the user, or none. A picture with text becomes extracted by
// recognition; one without, or a computer without recognition, keeps its state with a note
// that says so. Another media type keeps its note.
std::expected<std::optional<std::string>, SourceError> recognise_document_text(
    runtime::AppState& state, std::string_view scope, std::string_view source_id);

// The same for a record at hand; a PDF's pages are read within the budget, one at a time from
// the stored file.
std::expected<std::optional<std::string>, SourceError> recognise_original(
    runtime::AppState& state, std::string_view scope, const Source& source,
    const RecognitionBudget& budget);

// The stored original's bytes; only a file directly in the originals folder is read.
std::expected<std::string, SourceError> read_stored_original(const std::filesystem::path& data_dir,
                                                             const Source& source);

}  // namespace mirevast::documents
