#pragma once
// One parsed booking as the hosted import sends it: its suggested category matched to the
// organisation's own categories by exact name (the confidence is sent either way), its booking
// identity and its account key; as the import function takes it, or as a row of the bookings
// table when it comes in a later page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/statement/statement_row.hpp"

namespace mirevast::banking {

struct StatementRpcRow {
  std::string occurred_on;
  std::string description;  // as parsed, not collapsed
  std::int64_t amount_cents = 0;
  std::string direction;  // "income" or "expense"
  std::string booking_identity;
  std::string account_key;  // the own account, else the statement's, else empty
  std::optional<std::string> category_id;
  std::optional<std::int64_t> category_confidence_pct;
};

StatementRpcRow statement_row_to_rpc_row(const ParsedStatementRow& row,
                                         std::string_view booking_identity,
                                         const std::vector<TransactionCategoryRow>& categories,
                                         const std::optional<std::string>& statement_account);

// {"occurredOn", "description", "amountCents", "direction", "categoryId",
// "categoryConfidencePct", "bookingIdentity", "accountKey"}, absent values null.
Json statement_row_to_rpc_json(const StatementRpcRow& row);

// The same booking as a row of "banking_transactions" in the import, under the table's columns;
// the insert adds the organisation. No currency, as the import function gets none.
Json statement_row_to_table_json(const StatementRpcRow& row, std::string_view import_id);

}  // namespace mirevast::banking
