#include "domains/commerce/subscriptions_store.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"

namespace mirevast::commerce {

namespace {

SubscriptionRecord read_subscription(const db::NamedColumns& row) {
  return SubscriptionRecord{row.int64("id"),
                            row.int64("organization_id"),
                            row.text("scope"),
                            row.text("customer_name"),
                            row.optional_text("customer_email"),
                            row.text("plan_name"),
                            row.int64("amount_cents"),
                            row.text("currency"),
                            row.text("interval"),
                            row.text("status"),
                            row.text("source"),
                            row.text("started_at"),
                            row.text("created_at")};
}

}  // namespace

std::expected<std::vector<SubscriptionRecord>, db::DbError> load_subscriptions(
    sqlite3* db, std::int64_t organization_id, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT * FROM subscriptions WHERE organization_id = ? AND "
                                      "scope = ? ORDER BY started_at DESC, id DESC"));
  stmt.bind_int64(1, organization_id).bind_text(2, scope);
  return db::read_named_rows(stmt, read_subscription);
}

}  // namespace mirevast::commerce
