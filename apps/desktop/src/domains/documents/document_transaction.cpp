#include "domains/documents/document_transaction.hpp"

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/search_words.hpp"
#include "domains/documents/source_store.hpp"
#include "logging/logging.hpp"

namespace mirevast::documents {

// Counting a long text's rows inside the document's own transaction held the database's write
// lock long enough that a second document sent at the same time gave up waiting for it.
void count_search_words_after_commit(sqlite3* db) {
  if (auto counted = db::count_due_search_words(db); !counted) {
    logging::warn("mirevast::documents", "search word count left for later",
                  {{"error", counted.error().message}});
  }
}

// A missing row leaves the transaction as the layer's row-not-found error, which
// document_lookup_error turns into its own case.
std::expected<void, SourceError> in_document_transaction(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const std::function<std::expected<void, db::DbError>()>& work) {
  const auto done = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const bool exists, source_exists(db, source_id, scope));
    if (!exists) {
      return std::unexpected(db::row_not_found_error());
    }
    return work();
  });
  if (!done) {
    return std::unexpected(document_lookup_error(done.error()));
  }
  count_search_words_after_commit(db);
  return {};
}

}  // namespace mirevast::documents
