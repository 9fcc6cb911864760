#pragma once
// The follow-up of an import whose text turned out to be (partly) a picture: the stored
// original is read back from the originals folder and goes through text recognition, a picture
// as a whole, a PDF page by page.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/documents/source_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// The note now standing for the user, or none. A picture with text becomes extracted by
// recognition; one without, or a computer without recognition, keeps its state with a note
// that says so. Another media type keeps its note.
std::expected<std::optional<std::string>, SourceError> recognise_document_text(
    runtime::AppState& state, std::string_view scope, std::string_view source_id);

}  // namespace mirevast::documents
