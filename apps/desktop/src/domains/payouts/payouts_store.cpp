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

}  // namespace mirevast::payouts
