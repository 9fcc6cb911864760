/*
 * Finds the local row that was written under an operation id. The three public functions differ in
 * their SQL and share one helper, which prepares the query, binds the id and the scope, and reads
 * the first column of the first row. An empty optional means that the query ran and matched
 * nothing, while a database error is passed on as an error.
 */
#include "domains/write_intents/operation_lookup.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::write_intents {

namespace {

// The query takes the operation id first and the scope second.
std::expected<std::optional<std::int64_t>, db::DbError> first_id(sqlite3* db, std::string_view sql,
                                                                 std::string_view operation_id,
                                                                 std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_text(1, operation_id).bind_text(2, scope);
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return std::nullopt;
  }
  // Columns count from 0 although parameters count from 1, so each query must select the wanted id
  // first.
  return stmt.column_int64(0);
}

}  // namespace

std::expected<std::optional<std::int64_t>, db::DbError> find_payout_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope) {
  return first_id(db, "SELECT id FROM payouts WHERE agent_operation_id = ? AND scope = ? LIMIT 1",
                  operation_id, scope);
}

std::expected<std::optional<std::int64_t>, db::DbError> find_invoice_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope) {
  return first_id(db, "SELECT id FROM invoices WHERE agent_operation_id = ? AND scope = ? LIMIT 1",
                  operation_id, scope);
}

std::expected<std::optional<std::int64_t>, db::DbError> find_payment_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope) {
  // The account is read from the joined invoice, so a payment whose invoice lies in another scope
  // gives no row even when the operation id matches.
  return first_id(db,
                  "SELECT p.id FROM invoice_payments AS p JOIN invoices AS i ON i.id = "
                  "p.invoice_id WHERE p.agent_operation_id = ? AND i.scope = ? LIMIT 1",
                  operation_id, scope);
}

}  // namespace mirevast::write_intents
