/*
 * Holds the SQL for the subscriptions table and turns its rows into records, amounts and JSON.
 * Every statement is limited to one organisation and one account scope, so a caller cannot reach
 * another account's row by its id alone. Values are bound as parameters rather than written into
 * the SQL. The functions work on the caller's connection and check no input themselves, so checks
 * such as check_subscription_input must come first.
 */
#include "domains/commerce/subscriptions_store.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::commerce {

namespace {

// Columns are read by name, so their order in the table does not matter. The record is filled by
// position, though: a field added or moved in SubscriptionRecord must be added or moved here too,
// or a text may land in the wrong field without a compile error.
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

// Filled by position as well: interval and currency are both texts, and swapping them would still
// compile.
RecurringAmount read_amount(const db::NamedColumns& row) {
  return RecurringAmount{row.int64("amount_cents"), row.text("interval"), row.text("currency")};
}

}  // namespace

std::expected<std::vector<SubscriptionRecord>, db::DbError> load_subscriptions(
    sqlite3* db, std::int64_t organization_id, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT * FROM subscriptions WHERE organization_id = ? AND "
                                      "scope = ? ORDER BY started_at DESC, id DESC"));
  // Takes the organisation from the caller, unlike the other statements here, which use the
  // default one.
  stmt.bind_int64(1, organization_id).bind_text(2, scope);
  return db::read_named_rows(stmt, read_subscription);
}

std::expected<SubscriptionRecord, db::DbError> insert_subscription(
    sqlite3* db, const CreateSubscriptionInput& input, std::string_view scope) {
  // Status, id and creation time are not in the column list, so the database supplies them, and
  // RETURNING hands them back with the row.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "INSERT INTO subscriptions (organization_id, customer_name, "
                              "customer_email, plan_name, amount_cents, currency, interval, "
                              "started_at, source, scope) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                              "'manual', ?) RETURNING *"));
  // 'manual' is written into the SQL and uses up no parameter number, so the scope is 9 although
  // it is the tenth column.
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, input.customer_name)
      .bind_optional_text(3, input.customer_email)
      .bind_text(4, input.plan_name)
      .bind_int64(5, input.amount_cents)
      .bind_text(6, input.currency)
      .bind_text(7, input.interval)
      .bind_text(8, input.started_at)
      .bind_text(9, scope);
  return db::read_one_named_row(stmt, read_subscription);
}

std::expected<void, db::DbError> update_subscription_status(sqlite3* db, std::int64_t id,
                                                            std::string_view status,
                                                            std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "UPDATE subscriptions SET status = ? WHERE id = "
                                                 "? AND organization_id = ? AND scope = ?"));
  // The numbers follow the question marks in the text: the new status comes first here, while in
  // the removal the id is number 1.
  stmt.bind_text(1, status)
      .bind_int64(2, id)
      .bind_int64(3, db::kDefaultOrganizationId)
      .bind_text(4, scope);
  // Setting the status a row already has still matches that row, so it is not reported as not
  // found.
  return db::change_found_row(db, stmt);
}

std::expected<void, db::DbError> remove_subscription(sqlite3* db, std::int64_t id,
                                                     std::string_view scope) {
  MIREVAST_TRY(
      auto stmt,
      db::Statement::prepare(
          db, "DELETE FROM subscriptions WHERE id = ? AND organization_id = ? AND scope = ?"));
  stmt.bind_int64(1, id).bind_int64(2, db::kDefaultOrganizationId).bind_text(3, scope);
  return db::change_found_row(db, stmt);
}

std::expected<std::vector<RecurringAmount>, db::DbError> load_active_amounts(
    sqlite3* db, std::string_view scope) {
  // Nothing is bound here, as account_statement is given the scope and prepares the statement with
  // it. The status must match exactly: a row stored as "Active" is left out of the sum.
  MIREVAST_TRY(auto stmt, db::account_statement(
                              db,
                              "SELECT amount_cents, interval, currency FROM subscriptions WHERE "
                              "organization_id = ? AND scope = ? AND status = 'active'",
                              scope));
  // No active rows give an empty list, which sums to 0, not an error.
  return db::read_named_rows(stmt, read_amount);
}

Json subscription_json(const SubscriptionRecord& record) {
  // The keys are camelCase, as in the input form, and customerEmail is present even when there is
  // no address.
  return Json{{"id", record.id},
              {"organizationId", record.organization_id},
              {"customerName", record.customer_name},
              {"customerEmail", or_null(record.customer_email)},
              {"planName", record.plan_name},
              {"amountCents", record.amount_cents},
              {"currency", record.currency},
              {"interval", record.interval},
              {"status", record.status},
              {"source", record.source},
              {"startedAt", record.started_at},
              {"createdAt", record.created_at}};
}

}  // namespace mirevast::commerce
