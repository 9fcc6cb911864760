/*
 * Merges recognised passages into a document that may already hold passages from its text layer.
 * save_recognised_passages clears the affected pages, appends the new rows behind the remaining
 * ones, renumbers them all and then derives the document's extractor from the rows now stored.
 * Each step builds on the rows the step before has left, so their order matters. The helpers
 * return at the first database error, which ends the remaining steps as well.
 */
#include "domains/documents/recognised_passage_store.hpp"

#include <set>

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/documents/document_transaction.hpp"
#include "domains/documents/passage_store.hpp"
#include "domains/documents/source_record.hpp"
#include "domains/documents/source_store.hpp"

namespace mirevast::documents {

namespace {

// The second parameter is bound only when an extractor is given, so a query with two placeholders
// needs a non-empty one. No row counts as 0.
std::expected<std::int64_t, db::DbError> single_integer(sqlite3* db, std::string_view sql,
                                                        std::string_view source_id,
                                                        std::string_view extractor = {}) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_text(1, source_id);
  if (!extractor.empty()) {
    stmt.bind_text(2, extractor);
  }
  MIREVAST_TRY(const bool found, stmt.step());
  return found ? stmt.column_int64(0) : 0;
}

// The set makes several passages of one page cost a single delete. As soon as one passage names a
// page, only the named pages are cleared, and stored passages without a page stay. An empty list
// names no page either and therefore clears the whole document.
std::expected<void, db::DbError> delete_pages(sqlite3* db, std::string_view scope,
                                              std::string_view source_id,
                                              const std::vector<ExtractedPassage>& passages) {
  std::set<std::int64_t> pages;
  for (const ExtractedPassage& passage : passages) {
    if (passage.page) {
      pages.insert(*passage.page);
    }
  }
  if (pages.empty()) {
    MIREVAST_TRY(delete_passages(db, scope, source_id));
    return {};
  }
  for (const std::int64_t page : pages) {
    MIREVAST_TRY(
        auto stmt,
        db::Statement::prepare(db, "DELETE FROM source_passages WHERE source_id = ? AND page = ?"));
    stmt.bind_text(1, source_id).bind_int64(2, page);
    MIREVAST_TRY(stmt.run());
  }
  return {};
}

// The unique ordinal per document is checked row by row, so the final positions are reached in
// two passes: every ordinal first moves below zero, keeping its order, and then takes its
// position, which no other passage holds any more.
std::expected<void, db::DbError> renumber(sqlite3* db, std::string_view source_id) {
  // The shift is one more than the highest ordinal, so even that one ends below zero: 0, 1, 2 and
  // 5 with a shift of 6 become -6, -5, -4 and -1. No new value can meet an old one that has not
  // moved yet.
  MIREVAST_TRY(const std::int64_t shift,
               single_integer(db,
                              "SELECT coalesce(max(ordinal), 0) + 1 FROM source_passages WHERE "
                              "source_id = ?",
                              source_id));
  MIREVAST_TRY(auto lower, db::Statement::prepare(db,
                                                  "UPDATE source_passages SET ordinal = ordinal "
                                                  "- ? WHERE source_id = ?"));
  lower.bind_int64(1, shift).bind_text(2, source_id);
  MIREVAST_TRY(lower.run());
  // Suppose pages 1 and 3 hold ordinals 0 and 1, and recognised page 2 was appended as 2. After
  // the shift they are -3, -2 and -1; sorted by page, page 1 gets 0, page 2 gets 1 and page 3 gets
  // 2. MATERIALIZED has the positions worked out once, so that rows already updated do not
  // influence the ranking of those still to come.
  MIREVAST_TRY(auto place,
               db::Statement::prepare(
                   db,
                   "WITH ordered AS MATERIALIZED ( SELECT id, row_number() OVER ( ORDER BY CASE "
                   "WHEN page IS NULL THEN 0 ELSE 1 END, page, ordinal, id ) - 1 AS position "
                   "FROM source_passages WHERE source_id = ? ) UPDATE source_passages SET "
                   "ordinal = (SELECT position FROM ordered WHERE ordered.id = "
                   "source_passages.id) WHERE source_id = ?"));
  place.bind_text(1, source_id).bind_text(2, source_id);
  return place.run();
}

// Rows without an extractor count as text-layer passages, and rows count as recognised only if
// stored with kRecognitionExtractor. A document with no passages at all is reported as
// kTextExtractor, because the recognised count is tested first.
std::expected<std::string_view, db::DbError> document_extractor(sqlite3* db,
                                                                std::string_view source_id) {
  MIREVAST_TRY(const std::int64_t recognised,
               single_integer(db,
                              "SELECT count(*) FROM source_passages WHERE source_id = ? AND "
                              "extractor = ?",
                              source_id, kRecognitionExtractor));
  MIREVAST_TRY(const std::int64_t read,
               single_integer(db,
                              "SELECT count(*) FROM source_passages WHERE source_id = ? AND "
                              "extractor IS NULL",
                              source_id));
  if (recognised == 0) {
    return kTextExtractor;
  }
  return read == 0 ? kRecognitionExtractor : kMixedExtractor;
}

}  // namespace

std::expected<std::vector<std::int64_t>, db::DbError> pages_with_passages(
    sqlite3* db, std::string_view source_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT DISTINCT page FROM source_passages WHERE source_id = ? AND "
                              "page IS NOT NULL ORDER BY page"));
  stmt.bind_text(1, source_id);
  return db::read_rows(stmt, [](const db::Statement& row) { return row.column_int64(0); });
}

std::expected<void, SourceError> save_recognised_passages(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const std::vector<ExtractedPassage>& passages, bool pages_unread, std::string_view note) {
  return in_document_transaction(db, scope, source_id, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(delete_pages(db, scope, source_id, passages));
    // Taken after the delete, so that it reflects the rows that remain: with 0 and 3 left the base
    // is 4, and new ordinals 0 and 1 go in as 4 and 5. With nothing left it is 0.
    MIREVAST_TRY(const std::int64_t base,
                 single_integer(db,
                                "SELECT coalesce(max(ordinal) + 1, 0) FROM source_passages WHERE "
                                "source_id = ?",
                                source_id));
    std::vector<ExtractedPassage> numbered = passages;
    for (ExtractedPassage& passage : numbered) {
      passage.ordinal += base;
    }
    MIREVAST_TRY(insert_passages(db, source_id, numbered));
    // Until here the new rows stand behind all others. Within a page the ordinal decides the
    // order, so the incoming ordinals must follow the reading order.
    MIREVAST_TRY(renumber(db, source_id));
    // Counted after the insert, since the answer depends on both the new rows and the text-layer
    // rows that survived the delete.
    MIREVAST_TRY(const std::string_view extractor, document_extractor(db, source_id));
    const SourceState state =
        pages_unread ? SourceState::partially_extracted : SourceState::extracted;
    return set_document_reading(db, scope, source_id, state, extractor, note);
  });
}

}  // namespace mirevast::documents
