/*
 * Reads a single passage together with its document's data in one joined query. The account is
 * checked in the same WHERE clause as the document and ordinal, so a foreign passage gives no row
 * instead of an error of its own.
 */
#include "domains/documents/passage_lookup.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"

namespace mirevast::documents {

std::expected<std::optional<PassageHit>, db::DbError> get_passage(sqlite3* db,
                                                                  std::string_view scope,
                                                                  std::string_view source_id,
                                                                  std::int64_t ordinal) {
  MIREVAST_TRY(db::Statement stmt,
               db::Statement::prepare(
                   db,
                   "SELECT s.id AS source_id, s.original_filename, s.media_type, p.ordinal, "
                   "p.heading, p.page, p.text, s.received_at, p.extractor\n"
                   "FROM source_passages p\n"
                   "JOIN sources s ON s.id = p.source_id\n"
                   "WHERE p.source_id = ? AND p.ordinal = ? AND s.account_scope = ?"));
  // The numbers follow the question marks in the SQL, not the parameter order of the function: the
  // scope comes last.
  stmt.bind_text(1, source_id).bind_int64(2, ordinal).bind_text(3, scope);
  // At most one row: a document's ordinals are unique.
  MIREVAST_TRY(std::vector<PassageHit> hits, db::read_named_rows(stmt, read_passage_hit));
  // No row is a successful, empty answer; the error side is left to database failures.
  if (hits.empty()) {
    return std::nullopt;
  }
  return std::move(hits.front());
}

}  // namespace mirevast::documents
