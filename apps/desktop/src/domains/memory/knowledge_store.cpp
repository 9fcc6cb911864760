/*
 * Each function here prepares one SQL statement, binds its values and runs it, handing any
 * database error back to the caller. Writes can be repeated: a node that exists gets its label
 * refreshed, and an edge that exists is left alone. None of them opens a transaction, so a caller
 * that needs several to stand or fall together must provide one. Edges carry no scope, so
 * functions that deal with them by scope join through the node they start from.
 */
#include "domains/memory/knowledge_store.hpp"

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"

namespace mirevast::memory {

// Both the payout and the invoice must be in the scope, so a payout that points at another
// account's invoice is left out, as is one whose invoice row no longer exists. One invoice settled
// by several payouts gives one row for each payout.
std::expected<std::vector<SettlingPayout>, db::DbError> list_settling_payouts(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT p.id, p.occurred_on, p.invoice_id, p.amount_cents, "
                              "i.invoice_number\n"
                              "FROM payouts p\n"
                              "JOIN invoices i ON i.id = p.invoice_id\n"
                              "WHERE p.invoice_id IS NOT NULL AND i.scope = ? AND p.scope = ?"));
  stmt.bind_text(1, scope).bind_text(2, scope);
  // Result columns count from 0 in the order of the SELECT, while bound parameters count from 1;
  // changing the SELECT list means changing these indexes too.
  return db::read_rows(stmt, [](const db::Statement& row) {
    return SettlingPayout{row.column_int64(0), row.column_text(1), row.column_int64(2),
                          row.column_int64(3), row.column_text(4)};
  });
}

// The key is scope, node type, table and record id together, so the same record in another scope
// gets a node of its own.
std::expected<std::int64_t, db::DbError> insert_knowledge_node(sqlite3* db, std::string_view scope,
                                                               std::string_view node_type,
                                                               std::string_view ref_table,
                                                               std::int64_t ref_id,
                                                               std::string_view label) {
  // The conflict branch has to be an update: SQLite's RETURNING gives no row after DO NOTHING, and
  // the id of an existing node would be lost. The ON CONFLICT columns must match a unique index
  // exactly, or the statement does not prepare. Table and record id are always bound here, which
  // matters because null values never conflict in such an index.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "INSERT INTO knowledge_nodes (account_scope, node_type, ref_table, ref_id, "
                   "label)\n"
                   "VALUES (?, ?, ?, ?, ?)\n"
                   "ON CONFLICT(account_scope, node_type, ref_table, ref_id)\n"
                   "DO UPDATE SET label = excluded.label\n"
                   "RETURNING id"));
  stmt.bind_text(1, scope)
      .bind_text(2, node_type)
      .bind_text(3, ref_table)
      .bind_int64(4, ref_id)
      .bind_text(5, label);
  return db::returned_id(stmt);
}

// Counts rows, not arguments: when `first` and `second` are the same id, the result is at most 1,
// and callers must expect that.
std::expected<std::int64_t, db::DbError> count_scope_nodes(sqlite3* db, std::int64_t first,
                                                           std::int64_t second,
                                                           std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT count(*) FROM knowledge_nodes WHERE id "
                                                 "IN (?, ?) AND account_scope = ?"));
  stmt.bind_int64(1, first).bind_int64(2, second).bind_text(3, scope);
  // A count without GROUP BY yields exactly one row even when nothing matches, so the column can
  // be read without asking whether a row came.
  MIREVAST_TRY(stmt.step());
  return stmt.column_int64(0);
}

// Takes the ids as given and does not compare the accounts of the two nodes; link_payout does that
// with count_scope_nodes before it calls this.
std::expected<void, db::DbError> insert_knowledge_edge(sqlite3* db, std::int64_t from_node_id,
                                                       std::int64_t to_node_id,
                                                       std::string_view relation_type) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "INSERT INTO knowledge_edges (from_node_id, to_node_id, "
                              "relation_type)\n"
                              "VALUES (?, ?, ?)\n"
                              "ON CONFLICT(from_node_id, to_node_id, relation_type) DO NOTHING"));
  stmt.bind_int64(1, from_node_id).bind_int64(2, to_node_id).bind_text(3, relation_type);
  return stmt.run();
}

std::expected<void, db::DbError> drop_unbacked_payout_edges(sqlite3* db, std::string_view scope) {
  // The inner SELECT finds the edges because a SQLite DELETE cannot join tables itself. NOT EXISTS
  // covers each way an edge loses its ground: the payout is gone, its invoice_id is null or names
  // another invoice, the invoice is gone, or one of them left the scope. The tests on node type
  // and table keep "paid_by" edges between other kinds of nodes out of reach.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "DELETE FROM knowledge_edges WHERE id IN (\n"
                   "  SELECT e.id FROM knowledge_edges e\n"
                   "  JOIN knowledge_nodes f ON f.id = e.from_node_id\n"
                   "  JOIN knowledge_nodes t ON t.id = e.to_node_id\n"
                   "  WHERE e.relation_type = 'paid_by' AND f.account_scope = ?1\n"
                   "    AND f.node_type = 'payout' AND f.ref_table = 'payouts'\n"
                   "    AND t.node_type = 'invoice' AND t.ref_table = 'invoices'\n"
                   "    AND NOT EXISTS (SELECT 1 FROM payouts p JOIN invoices i ON i.id = "
                   "p.invoice_id\n"
                   "      WHERE p.id = f.ref_id AND i.id = t.ref_id AND p.scope = ?1 AND i.scope "
                   "= ?1))"));
  // The numbered parameter ?1 stands in several places, so a single bind fills them all.
  stmt.bind_text(1, scope);
  return stmt.run();
}

std::expected<std::vector<KnowledgeNode>, db::DbError> list_knowledge_nodes(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT id, node_type, ref_table, ref_id, label "
                                                 "FROM knowledge_nodes WHERE account_scope = ? "
                                                 "ORDER BY id"));
  stmt.bind_text(1, scope);
  return db::read_rows(stmt, [](const db::Statement& row) {
    // The table and record id may be null in the row, so they are read as optionals instead of
    // turning into an empty text or 0.
    return KnowledgeNode{row.column_int64(0), row.column_text(1), row.column_optional_text(2),
                         row.column_optional_int64(3), row.column_text(4)};
  });
}

std::expected<std::vector<KnowledgeEdge>, db::DbError> list_knowledge_edges(
    sqlite3* db, std::string_view scope) {
  // Only the starting node is tested against the scope. The order by id keeps the list stable
  // between calls.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT e.id, e.from_node_id, e.to_node_id, "
                                                 "e.relation_type FROM knowledge_edges e\n"
                                                 "JOIN knowledge_nodes n ON n.id = e.from_node_id\n"
                                                 "WHERE n.account_scope = ?\n"
                                                 "ORDER BY e.id"));
  stmt.bind_text(1, scope);
  return db::read_rows(stmt, [](const db::Statement& row) {
    return KnowledgeEdge{row.column_int64(0), row.column_int64(1), row.column_int64(2),
                         row.column_text(3)};
  });
}

}  // namespace mirevast::memory
