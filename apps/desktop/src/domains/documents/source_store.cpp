/*
 * Runs the archive's small statements on the sources, source_origins and source_passages tables.
 * Apart from load_source, which takes a connection from the pool itself, the functions work on the
 * caller's connection and open no transaction, so several of them can share one that the caller
 * began. Failures travel up as the database layer's error; load_source wraps it as a SourceError
 * and count_passages swallows it.
 */
#include "domains/documents/source_store.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"
#include "domains/documents/source_queries.hpp"

namespace mirevast::documents {

std::expected<Source, SourceError> load_source(db::Pool& pool, std::string_view scope,
                                               std::string_view id) {
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(source_error(connection.error()));
  }
  // The id comes before the scope here, the reverse of this function's own parameters. Both are
  // string views, so a swap would compile and simply find no row.
  auto source = get_source(connection->get(), id, scope);
  if (!source) {
    // source_error keeps a missing row as kind database; document_lookup_error is the converter
    // that would make it not_in_account.
    return std::unexpected(source_error(source.error()));
  }
  return std::move(*source);
}

std::expected<bool, db::DbError> source_exists(sqlite3* db, std::string_view id,
                                               std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "SELECT id FROM sources WHERE id = ? AND account_scope = ?"));
  stmt.bind_text(1, id).bind_text(2, scope);
  // Whether a row came is the whole answer, so the column is never read. False means no such
  // document in the scope, while a failed query stays an error.
  return stmt.step();
}

std::expected<void, db::DbError> mark_stored(sqlite3* db, std::string_view id) {
  // The condition on state makes this a one-way step: a document already extracted or marked
  // damaged matches no row and keeps its state and its import_error. The result does not tell
  // whether a row changed.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE sources SET state = 'stored', import_error = NULL, "
                              "updated_at = datetime('now') WHERE id = ? AND state = 'received'"));
  stmt.bind_text(1, id);
  return stmt.run();
}

std::expected<void, db::DbError> set_document_reading(sqlite3* db, std::string_view scope,
                                                      std::string_view id, SourceState state,
                                                      std::string_view extractor,
                                                      const std::optional<std::string_view>& note) {
  // The earlier state is not looked at, and all four reading columns are replaced together. An
  // absent note therefore clears the extraction_error left by an earlier attempt. An id outside
  // the scope matches no row.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE sources SET state = ?, extractor = ?, extractor_version = "
                              "?, extraction_error = ?, updated_at = datetime('now') WHERE id = "
                              "? AND account_scope = ?"));
  stmt.bind_text(1, source_state_name(state))
      .bind_text(2, extractor)
      .bind_text(3, kExtractorVersion)
      .bind_optional_text(4, note)
      .bind_text(5, id)
      .bind_text(6, scope);
  return stmt.run();
}

std::expected<std::vector<Source>, db::DbError> list_sources(sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, list_sources_sql()));
  // The scope is bound twice: first for the listed rows, then for the subquery that collects
  // superseded ids. With versions A and B of one account, B superseding A, the subquery yields A
  // and only B is listed.
  stmt.bind_text(1, scope).bind_text(2, scope);
  return db::read_named_rows(stmt, read_source);
}

Json source_arrival_json(const SourceArrival& arrival) {
  return Json{{"origin", arrival.origin},
              {"arrivedAs", or_null(arrival.arrived_as)},
              {"receivedAt", arrival.received_at}};
}

std::expected<std::vector<SourceArrival>, db::DbError> source_arrivals(sqlite3* db,
                                                                       std::string_view scope,
                                                                       std::string_view id) {
  // The account is checked through the joined sources row. Arrivals are sorted by their own id,
  // not by the time text, so equal times still keep a fixed order.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT o.origin, o.arrived_as, o.received_at\n"
                                                 "FROM source_origins o\n"
                                                 "JOIN sources s ON s.id = o.source_id\n"
                                                 "WHERE o.source_id = ? AND s.account_scope = ?\n"
                                                 "ORDER BY o.id"));
  stmt.bind_text(1, id).bind_text(2, scope);
  return db::read_rows(stmt, [](const db::Statement& row) {
    // Columns are read by position here, so the indexes must follow the SELECT list.
    return SourceArrival{row.column_text(0), row.column_optional_text(1), row.column_text(2)};
  });
}

std::expected<std::optional<Source>, db::DbError> find_successor(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view id) {
  // Finds the direct successor only. In a chain where B supersedes A and C supersedes B, asking
  // for A gives B, and a caller after the newest version has to ask again with B.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, "SELECT * FROM sources WHERE account_scope = ? AND supersedes_id = ?"));
  stmt.bind_text(1, scope).bind_text(2, id);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  return read_source(db::NamedColumns(stmt));
}

std::int64_t count_passages(sqlite3* db, std::string_view id) {
  // Selects by document id alone, without the account scope.
  auto stmt =
      db::Statement::prepare(db, "SELECT count(*) FROM source_passages WHERE source_id = ?");
  if (!stmt) {
    return 0;
  }
  stmt->bind_text(1, id);
  auto row = stmt->step();
  // The error check must come before *row, which is valid only after a successful step. A zero can
  // thus mean no passages or a failed read.
  return row && *row ? stmt->column_int64(0) : 0;
}

}  // namespace mirevast::documents
