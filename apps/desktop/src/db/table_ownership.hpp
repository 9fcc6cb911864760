#pragma once
// Whose rows a table holds. An account's table names the condition that selects one account's
// rows (one "?" taking the scope text), whether the export carries them or why not, and how
// deleting the account removes them; a device's table says why it belongs to the device. Each
// domain declares its own tables beside its SQL (`<d>_tables`), app/ joins the lists, and the
// export, account deletion and the count of rows without owner walk the joined list.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

// The scope of rows written before their table was bound to accounts. It is no account:
// binding it to a condition selects exactly that table's quarantined rows.
inline constexpr std::string_view kUnattributedScope = "unattributed";

// The one local organisation row that every business row's organization_id holds.
inline constexpr std::int64_t kDefaultOrganizationId = 1;

// The conditions of the tables that carry the scope themselves.
inline constexpr std::string_view kScopeCondition = "scope = ?";
inline constexpr std::string_view kAccountScopeCondition = "account_scope = ?";

// The tables SQLite keeps a full-text index in, each named after the index with its suffix.
inline constexpr std::array<std::string_view, 5> kIndexShadows = {"_config", "_content", "_data",
                                                                  "_docsize", "_idx"};

enum class OwnershipKind { account, device };

// How deleting one account removes a table's rows.
enum class Deletion {
  by_condition,     // the rows its condition selects are deleted
  business_record,  // the same, unless the user keeps the business records
  with_originals,   // deleted document by document together with the originals' files
  kept,             // a device's table: no account's deletion touches it
};

struct TableDeclaration {
  std::string_view table;
  std::string_view owner;  // the part whose SQL keeps it
  OwnershipKind kind = OwnershipKind::device;
  std::string_view text;               // the condition, or the reason
  std::string_view not_exported = {};  // why an account's rows stay out of the export
  Deletion deletion = Deletion::kept;
  // Rows left without owner are counted under this label, in the joined list's order.
  std::string_view unattributed_label = {};
  // The rows the program itself put there (a condition), which were never anyone's entries.
  std::string_view seeded = {};
  // A full-text index, whose shadow tables (kIndexShadows) are declared with it.
  bool shadow_tables = false;

  constexpr TableDeclaration left_out_of_export(std::string_view why) const {
    TableDeclaration declared = *this;
    declared.not_exported = why;
    return declared;
  }
  constexpr TableDeclaration business_record() const {
    TableDeclaration declared = *this;
    declared.deletion = Deletion::business_record;
    return declared;
  }
  constexpr TableDeclaration deleted_with_originals() const {
    TableDeclaration declared = *this;
    declared.deletion = Deletion::with_originals;
    return declared;
  }
  constexpr TableDeclaration counted_unattributed(std::string_view label,
                                                  std::string_view seeded_rows = {}) const {
    TableDeclaration declared = *this;
    declared.unattributed_label = label;
    declared.seeded = seeded_rows;
    return declared;
  }
  constexpr TableDeclaration with_shadow_tables() const {
    TableDeclaration declared = *this;
    declared.shadow_tables = true;
    return declared;
  }
  constexpr bool exported() const { return kind == OwnershipKind::account && not_exported.empty(); }
};

constexpr TableDeclaration account_table(std::string_view owner, std::string_view table,
                                         std::string_view condition) {
  return {table, owner, OwnershipKind::account, condition, {}, Deletion::by_condition};
}

constexpr TableDeclaration device_table(std::string_view owner, std::string_view table,
                                        std::string_view reason) {
  return {table, owner, OwnershipKind::device, reason};
}

// The given tables in an order in which each comes before every table it references, so that
// deleting one account's rows in it never depends on a cascade; otherwise in the given order.
std::expected<std::vector<TableDeclaration>, DbError> referencing_first(
    sqlite3* db, std::span<const TableDeclaration> tables);

// Rows of one account's table selected by its condition with the scope bound.
std::expected<std::int64_t, DbError> count_account_rows(sqlite3* db,
                                                        const TableDeclaration& declared,
                                                        std::string_view scope);

// A statement over one account's rows as the domains' stores write them: the local
// organisation bound to the first "?", the scope to the second and `texts` to the next ones in
// order; later parameters are the caller's to bind.
std::expected<Statement, DbError> account_statement(
    sqlite3* db, std::string_view sql, std::string_view scope,
    std::initializer_list<std::string_view> texts = {});

// A statement over one row of an account, or the rows that hang on it: the id bound to the
// first "?" and the scope to the second.
std::expected<Statement, DbError> account_row_statement(sqlite3* db, std::string_view sql,
                                                        std::int64_t id, std::string_view scope);

struct UnattributedCount {
  std::string_view label;
  std::int64_t count;
};

// Per counted account's table with quarantined rows, its label and count, in the list's order;
// tables without such rows yield nothing.
std::expected<std::vector<UnattributedCount>, DbError> count_unattributed_rows(
    sqlite3* db, std::span<const TableDeclaration> tables);

}  // namespace mirevast::db
