#pragma once
// Storing what text extraction gave: a document's passages are replaced and its state, its
// extractor and the note for the user set in one transaction, so that no reader sees the
// passages of one extraction beside the state of another. A document whose text was not read
// keeps no passages, so nothing stale is found or quoted.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/documents/extraction_outcome.hpp"
#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

// Only the failure states (failed, unsupported, needs_text_recognition) are accepted; the
// document's passages go, the reason is stored as its extraction error, and the extractor
// names stay as they were.
std::expected<void, SourceError> set_extraction_error(sqlite3* db, std::string_view scope,
                                                      std::string_view source_id, SourceState state,
                                                      std::string_view reason);

// Text recognised in a picture replaces all passages: the document becomes extracted by the
// recognition extractor, with the caution about misreadings as its note.
std::expected<void, SourceError> save_recognised_text(sqlite3* db, std::string_view scope,
                                                      std::string_view source_id,
                                                      const std::vector<ExtractedPassage>& passages,
                                                      std::string_view caution);

// Only the note for the user changes; state, passages and extractor names stay. For a reading
// that ended without text, so that the note tells what happened last.
std::expected<void, SourceError> set_extraction_note(sqlite3* db, std::string_view scope,
                                                     std::string_view source_id,
                                                     std::string_view note);

// The note is what now stands as the document's extraction error: nothing for Extracted, the
// reason or the unread-pages note otherwise.
std::expected<std::optional<std::string>, SourceError> save_extracted_text(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const ExtractionOutcome& outcome);

}  // namespace mirevast::documents
