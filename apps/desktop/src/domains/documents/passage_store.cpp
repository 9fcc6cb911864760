#include "domains/documents/passage_store.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::documents {

std::expected<std::int64_t, db::DbError> insert_passage(sqlite3* db, std::string_view source_id,
                                                        const ExtractedPassage& passage) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "INSERT INTO source_passages (source_id, ordinal, heading, page, "
                              "text, extractor) VALUES (?, ?, ?, ?, ?, ?)"));
  stmt.bind_text(1, source_id)
      .bind_int64(2, passage.ordinal)
      .bind_optional_text(3, passage.heading)
      .bind_optional_int64(4, passage.page)
      .bind_text(5, passage.text)
      .bind_optional_text(6, passage.extractor);
  MIREVAST_TRY(stmt.run());
  return sqlite3_changes64(db);
}

std::expected<std::int64_t, db::DbError> delete_passages(sqlite3* db, std::string_view scope,
                                                         std::string_view source_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "DELETE FROM source_passages WHERE source_id = ? AND source_id IN "
                              "(SELECT id FROM sources WHERE id = ? AND account_scope = ?)"));
  stmt.bind_text(1, source_id).bind_text(2, source_id).bind_text(3, scope);
  MIREVAST_TRY(stmt.run());
  return sqlite3_changes64(db);
}

}  // namespace mirevast::documents
