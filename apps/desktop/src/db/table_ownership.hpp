#pragma once
// Whose rows each table holds: for an account-owned table the condition that selects one
// account's rows (one "?" taking the scope text), for a device-level table why it belongs to
// the device. Account deletion, the export and the count of rows without owner walk this list.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::db {

// The scope of rows written before their table was bound to accounts. It is no account:
// binding it to a condition selects exactly that table's quarantined rows.
inline constexpr std::string_view kUnattributedScope = "unattributed";

// The one local organisation row that every business row's organization_id holds.
inline constexpr std::int64_t kDefaultOrganizationId = 1;

enum class OwnershipKind { account, device };

struct OwnershipEntry {
  std::string_view table;
  OwnershipKind kind;
  std::string_view text;  // the condition, or the reason
};

// Every table of the schema once, children before the tables they reference, so that deleting
// one account's rows in this order never depends on a cascade.
std::span<const OwnershipEntry> ownership();

// The entry of a table, or nullptr.
const OwnershipEntry* find_ownership(std::string_view table);

// Tables whose rows without owner are counted, in the order shown, with the user's label.
struct QuarantineLabel {
  std::string_view table;
  std::string_view label;
  // The rows the program itself put there (a condition), which were never anyone's entries.
  std::string_view seeded = {};
};

std::span<const QuarantineLabel> quarantine_counted_tables();

// Rows of one account-owned table selected by its condition with the scope bound.
std::expected<std::int64_t, DbError> count_account_rows(sqlite3* db, const OwnershipEntry& entry,
                                                        std::string_view scope);

struct UnattributedCount {
  std::string_view label;
  std::int64_t count;
};

// Per counted table with quarantined rows, its label and count; tables that are missing from
// the list or device-level are skipped, and tables without such rows yield nothing.
std::expected<std::vector<UnattributedCount>, DbError> count_unattributed_rows(sqlite3* db);

}  // namespace mirevast::db
