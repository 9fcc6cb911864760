#include "domains/payouts/payouts_store.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"

namespace mirevast::payouts {

namespace {

PayoutRecord read_payout(const db::NamedColumns& row) {
  return PayoutRecord{row.int64("id"),
                      row.int64("organization_id"),
                      row.text("scope"),
                      row.text("occurred_on"),
                      row.int64("amount_cents"),
                      row.text("currency"),
                      row.text("source"),
                      row.optional_text("customer_reference"),
                      row.text("description"),
                      row.text("status"),
                      row.optional_int64("invoice_id"),
                      row.text("created_at")};
}

}  // namespace

std::expected<std::vector<PayoutRecord>, db::DbError> load_payouts(sqlite3* db,
                                                                   std::int64_t organization_id,
                                                                   std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT * FROM payouts WHERE organization_id = ? AND scope "
                                      "= ? ORDER BY occurred_on DESC"));
  stmt.bind_int64(1, organization_id).bind_text(2, scope);
  return db::read_named_rows(stmt, read_payout);
}

std::expected<PayoutRecord, db::DbError> get_payout(sqlite3* db, std::int64_t id,
                                                    std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT * FROM payouts WHERE id = ? AND scope = ?"));
  stmt.bind_int64(1, id).bind_text(2, scope);
  return db::read_one_named_row(stmt, read_payout);
}

std::expected<int, db::DbError> link_payout_to_invoice(sqlite3* db, std::int64_t invoice_id,
                                                       std::int64_t payout_id,
                                                       std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE payouts SET invoice_id = ?\n"
                              "WHERE id = ? AND scope = ?\n"
                              "AND EXISTS (SELECT 1 FROM invoices WHERE id = ? AND scope = ?)"));
  stmt.bind_int64(1, invoice_id)
      .bind_int64(2, payout_id)
      .bind_text(3, scope)
      .bind_int64(4, invoice_id)
      .bind_text(5, scope);
  MIREVAST_TRY(stmt.run());
  return sqlite3_changes(db);
}

}  // namespace mirevast::payouts
