/*
 * Writes passages in batches of multi-row INSERT statements and deletes a source's passages when
 * the source lies in the given account scope. Insertion ends at the first failing statement;
 * batches before it have already run, so undoing them is up to a transaction around the call.
 */
#include "domains/documents/passage_store.hpp"

#include <algorithm>
#include <string>

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::documents {

namespace {

// Six placeholders a row make 1,200 bound parameters in a full statement; a larger batch or
// another column must stay within SQLite's parameter limit.
constexpr std::size_t kPassagesPerStatement = 200;
constexpr std::string_view kPassageValues = "(?, ?, ?, ?, ?, ?)";

std::string insert_statement(std::size_t rows) {
  std::string sql =
      "INSERT INTO source_passages (source_id, ordinal, heading, page, text, extractor) VALUES ";
  for (std::size_t i = 0; i < rows; ++i) {
    sql += (i == 0 ? "" : ", ") + std::string(kPassageValues);
  }
  return sql;
}

}  // namespace

std::expected<void, db::DbError> insert_passages(sqlite3* db, std::string_view source_id,
                                                 std::span<const ExtractedPassage> passages) {
  while (!passages.empty()) {
    // 450 passages go as 200, 200 and 50, each batch with SQL of its own length.
    const auto batch = passages.first(std::min(passages.size(), kPassagesPerStatement));
    MIREVAST_TRY(auto stmt, db::Statement::prepare(db, insert_statement(batch.size())));
    int index = 1;
    for (const ExtractedPassage& passage : batch) {
      stmt.bind_text(index, source_id)
          .bind_int64(index + 1, passage.ordinal)
          .bind_optional_text(index + 2, passage.heading)
          .bind_optional_int64(index + 3, passage.page)
          .bind_text(index + 4, passage.text)
          .bind_optional_text(index + 5, passage.extractor);
      // SQLite numbers parameters from 1 across the whole statement, so the second row starts at
      // 7.
      index += 6;
    }
    MIREVAST_TRY(stmt.run());
    passages = passages.subspan(batch.size());
  }
  return {};
}

std::expected<std::int64_t, db::DbError> delete_passages(sqlite3* db, std::string_view scope,
                                                         std::string_view source_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "DELETE FROM source_passages WHERE source_id = ? AND source_id IN "
                              "(SELECT id FROM sources WHERE id = ? AND account_scope = ?)"));
  stmt.bind_text(1, source_id).bind_text(2, source_id).bind_text(3, scope);
  MIREVAST_TRY(stmt.run());
  // Must be read before another statement changes rows on this connection.
  return sqlite3_changes64(db);
}

}  // namespace mirevast::documents
