/*
 * Writes the note of a recognition run to its document and hands the same text back for display.
 */
#include "domains/documents/recognition_notes.hpp"

#include "domains/documents/extracted_text_writer.hpp"
#include "logging/logging.hpp"

namespace mirevast::documents {

std::string store_recognition_note(db::Pool& pool, std::string_view scope,
                                   std::string_view source_id, std::string_view note) {
  auto connection = pool.acquire();
  // A missing connection and a failed write end up in one result, so the single warning below
  // covers both.
  const std::expected<void, SourceError> stored =
      connection ? set_extraction_note(connection->get(), scope, source_id, note)
                 : std::unexpected(source_error(connection.error()));
  if (!stored) {
    logging::warn("mirevast::documents", "the recognition note was not stored",
                  {{"source", std::string(source_id)}, {"error", describe(stored.error())}});
  }
  return std::string(note);
}

}  // namespace mirevast::documents
