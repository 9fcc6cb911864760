#pragma once
// The local payouts of one account scope, drafts and confirmed ones alike. Organisation 1 is
// every device's; the scope says whose a row is, and rows of another scope or without owner
// are invisible here. Day ranges include both ends and compare as text, unvalidated. A payout
// written under an operation id is written once: the unique index on the id decides between
// two attempts, and the loser answers the winner's row.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/list_window.hpp"
#include "db/db_error.hpp"

namespace mirevast::payouts {

struct PayoutRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string scope;
  std::string occurred_on;  // "YYYY-MM-DD"
  std::int64_t amount_cents = 0;
  std::string currency;
  std::string source;
  std::optional<std::string> customer_reference;
  std::string description;
  std::string status;  // "draft" or "confirmed"
  std::optional<std::int64_t> invoice_id;
  std::string created_at;
};

// {"id", "organizationId", "occurredOn", "amountCents", "currency", "source",
// "customerReference", "description", "status", "invoiceId", "createdAt", "scope"}, absent
// values as null.
Json payout_record_json(const PayoutRecord& record);

struct NewPayout {
  std::string occurred_on;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::optional<std::string> customer_reference;
  std::string description;
};

// Latest occurred_on first.
std::expected<std::vector<PayoutRecord>, db::DbError> load_payouts(sqlite3* db,
                                                                   std::int64_t organization_id,
                                                                   std::string_view scope);

// The same payouts as load_payouts (those of one day by falling id), or the window of them,
// written as the JSON text of a list of their records (payout_record_json each) straight from
// the rows: a hundred thousand payouts built as records and values first cost many times their
// read.
std::expected<std::string, db::DbError> payouts_json_text(
    sqlite3* db, std::int64_t organization_id, std::string_view scope,
    const std::optional<base::ListWindow>& window = std::nullopt);

// How many payouts the scope holds.
std::expected<std::int64_t, db::DbError> count_payouts(sqlite3* db, std::int64_t organization_id,
                                                       std::string_view scope);

// Oldest occurred_on first.
std::expected<std::vector<PayoutRecord>, db::DbError> load_payouts_in_range(sqlite3* db,
                                                                            std::string_view scope,
                                                                            std::string_view from,
                                                                            std::string_view to);

// 0 for no row; none for a sum beyond the 64-bit range.
std::expected<std::optional<std::int64_t>, db::DbError> sum_payouts_in_range(sqlite3* db,
                                                                             std::string_view scope,
                                                                             std::string_view from,
                                                                             std::string_view to);

// The payout of this scope with the id; row-not-found when there is none.
std::expected<PayoutRecord, db::DbError> get_payout(sqlite3* db, std::int64_t id,
                                                    std::string_view scope);

// The row that this scope's write under the operation id left, or none.
std::expected<std::optional<PayoutRecord>, db::DbError> find_payout_by_operation(
    sqlite3* db, std::string_view scope, std::string_view operation_id);

// Source "manual", status "confirmed", now; the stored row, from the one statement that writes
// it. An operation id any row carries already is refused by the unique index.
std::expected<PayoutRecord, db::DbError> insert_payout(sqlite3* db, const NewPayout& payout,
                                                       std::optional<std::string_view> operation_id,
                                                       std::string_view scope);

struct CreatedPayout {
  PayoutRecord payout;
  bool existed = false;  // an earlier write of the operation left it
};

// Without an operation id every call writes a row. With one: the scope's row of that id, or a
// new row; an insert refused for the id answers the row that won, when it is this scope's.
std::expected<CreatedPayout, db::DbError> create_payout_once(
    sqlite3* db, const NewPayout& payout, std::optional<std::string_view> operation_id,
    std::string_view scope);

// Day, amount and description only; the changed row, or row-not-found.
std::expected<PayoutRecord, db::DbError> update_payout_row(sqlite3* db, std::int64_t id,
                                                           std::string_view scope,
                                                           std::string_view occurred_on,
                                                           std::int64_t amount_cents,
                                                           std::string_view description);

// Row-not-found when the scope has no payout of that id. An invoice that named it keeps
// existing, without the reference.
std::expected<void, db::DbError> delete_payout_row(sqlite3* db, std::int64_t id,
                                                   std::string_view scope);

// Points the payout at the invoice it was billed with, when both are of the scope; the number
// of payouts changed (0 or 1).
std::expected<int, db::DbError> link_payout_to_invoice(sqlite3* db, std::int64_t invoice_id,
                                                       std::int64_t payout_id,
                                                       std::string_view scope);

}  // namespace mirevast::payouts
