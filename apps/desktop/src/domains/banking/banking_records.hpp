#pragma once
// The local banking rows as records read by column name, and their JSON forms for the front
// end: members in column order, an absent value null, the category flag a number. The owner
// column (scope) is never part of a record.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::banking {

struct BankImportRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string original_filename;
  std::string storage_path;
  std::string format;
  std::string imported_at;
  std::int64_t row_count = 0;
  std::optional<std::string> source_id;  // older imports kept no archived original
};

struct BankTransactionRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::int64_t bank_import_id = 0;
  std::string occurred_on;
  std::string description;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::string direction;  // "income" or "expense"
  std::optional<std::int64_t> category_id;
  std::optional<std::int64_t> category_confidence_pct;
  std::string created_at;
};

struct TransactionCategoryRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string name;
  std::int64_t is_system_default = 0;
};

std::expected<BankImportRecord, db::DbError> read_bank_import_row(const db::TypedColumns& row);
std::expected<BankTransactionRecord, db::DbError> read_bank_transaction_row(
    const db::TypedColumns& row);
std::expected<TransactionCategoryRecord, db::DbError> read_transaction_category_row(
    const db::TypedColumns& row);

Json bank_import_json(const BankImportRecord& record);
// The eight members into an object the caller opened and goes on filling.
void write_bank_import_members(Json& object, const BankImportRecord& record);
Json bank_transaction_json(const BankTransactionRecord& record);
Json transaction_category_json(const TransactionCategoryRecord& record);

}  // namespace mirevast::banking
