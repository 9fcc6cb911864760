#pragma once
// Where a money write with an operation id landed in the local store: the row of payouts,
// invoices or invoice payments that carries the id, in one account. The payout, invoice and
// payment writers answer a repeated operation id with the row found here, and the
// reconciliation settles an open intent with it. A row not found means only that the outcome
// is not known; it is never proof that nothing was written.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "db/db_error.hpp"

namespace mirevast::write_intents {

// The payout's id.
std::expected<std::optional<std::int64_t>, db::DbError> find_payout_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope);

// The invoice's id.
std::expected<std::optional<std::int64_t>, db::DbError> find_invoice_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope);

// The payment's own id; the scope is its invoice's.
std::expected<std::optional<std::int64_t>, db::DbError> find_payment_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope);

}  // namespace mirevast::write_intents
