#pragma once
// The local payouts of one organisation and account scope, drafts and confirmed ones alike.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Latest occurred_on first.
std::expected<std::vector<PayoutRecord>, db::DbError> load_payouts(sqlite3* db,
                                                                   std::int64_t organization_id,
                                                                   std::string_view scope);

// The payout of this scope with the id; row-not-found when there is none.
std::expected<PayoutRecord, db::DbError> get_payout(sqlite3* db, std::int64_t id,
                                                    std::string_view scope);

// Points the payout at the invoice it was billed with, when both are of the scope; the number
// of payouts changed (0 or 1).
std::expected<int, db::DbError> link_payout_to_invoice(sqlite3* db, std::int64_t invoice_id,
                                                       std::int64_t payout_id,
                                                       std::string_view scope);

}  // namespace mirevast::payouts
