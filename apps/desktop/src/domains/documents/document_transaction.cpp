#include "domains/documents/document_transaction.hpp"

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/search_words.hpp"
#include "domains/documents/source_store.hpp"

namespace mirevast::documents {

// A missing row leaves the transaction as the layer's row-not-found error, which
// document_lookup_error turns into its own case. Passages the work wrote or removed are counted
// for the search before the commit.
std::expected<void, SourceError> in_document_transaction(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const std::function<std::expected<void, db::DbError>()>& work) {
  const auto done = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const bool exists, source_exists(db, source_id, scope));
    if (!exists) {
      return std::unexpected(db::row_not_found_error());
    }
    MIREVAST_TRY(work());
    return db::count_due_search_words(db);
  });
  if (!done) {
    return std::unexpected(document_lookup_error(done.error()));
  }
  return {};
}

}  // namespace mirevast::documents
