#pragma once
// Reading a stored original's text, as an import does it: extraction by the media type, the
// passages and state saved, then text recognition where reading left a picture of text. And
// the documents an earlier run stored but never read, because the process ended while it read
// them: named at start, before any command runs, and read afterwards in the background.

#include <atomic>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/pool.hpp"
#include "domains/documents/pdf/pdf_page_recognition.hpp"
#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// The note now standing as the extraction error, or none. `bytes` are the original's, let go
// once its text is extracted: text recognition reads the stored file, a PDF's pages one at a
// time and within the budget, so that a long scan is never held whole beside its pictures.
std::expected<std::optional<std::string>, SourceError> read_document_text(
    runtime::AppState& state, std::string_view scope, const Source& source, std::string bytes,
    const RecognitionBudget& budget = {});

struct UnreadDocument {
  std::string scope;
  std::string id;

  bool operator==(const UnreadDocument&) const = default;
};

// Every document of any account still "stored", oldest first.
std::expected<std::vector<UnreadDocument>, db::DbError> unread_documents(db::Pool& pool);

// Reads each one from its original, one after another; one that cannot be read is logged and
// stays as it was, the others go on. Once `stop` is set no further one is begun, and the text
// recognition of the current one ends.
void read_unread_documents(runtime::AppState& state, std::span<const UnreadDocument> documents,
                           const std::atomic<bool>* stop = nullptr);

// The same for one document an importer has just stored, on the blocking pool, so that its
// caller answers first (at once where the state has no pool). Until it is read the document
// stays "stored"; a run that ends first leaves it to the next start.
void read_document_later(runtime::AppState& state, UnreadDocument document);

}  // namespace mirevast::documents
