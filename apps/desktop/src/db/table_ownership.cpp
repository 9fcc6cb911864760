/*
 * Orders tables by their foreign keys, counts an account's rows and prepares statements bound to
 * an account. referencing_first reads the references from the live schema and puts referencing
 * tables ahead of those they reference, cycles aside, the order in which rows can be deleted
 * without breaking a foreign key. The counts take their condition from the table's declaration;
 * count_unattributed_rows reuses count_account_rows with kUnattributedScope as the account.
 */
#include "db/table_ownership.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

namespace {

// The other tables a table's foreign keys point at, as the schema has them.
std::expected<std::set<std::string>, DbError> referenced_tables(sqlite3* db,
                                                                std::string_view table) {
  MIREVAST_TRY(auto stmt,
               Statement::prepare(db, "SELECT \"table\" FROM pragma_foreign_key_list(?)"));
  stmt.bind_text(1, table);
  MIREVAST_TRY(auto parents,
               read_rows(stmt, [](const Statement& row) { return row.column_text(0); }));
  std::set<std::string> referenced(parents.begin(), parents.end());
  // A table that points at itself would count as referenced for as long as it is pending, and so
  // never be free to go.
  referenced.erase(std::string(table));
  return referenced;
}

using Pending = std::vector<std::pair<TableDeclaration, std::set<std::string>>>;

bool referenced_by_any(const Pending& pending, std::string_view table) {
  return std::ranges::any_of(
      pending, [table](const auto& other) { return other.second.contains(std::string(table)); });
}

}  // namespace

std::expected<std::vector<TableDeclaration>, DbError> referencing_first(
    sqlite3* db, std::span<const TableDeclaration> tables) {
  Pending pending;
  for (const TableDeclaration& declared : tables) {
    MIREVAST_TRY(auto referenced, referenced_tables(db, declared.table));
    pending.emplace_back(declared, std::move(referenced));
  }
  std::vector<TableDeclaration> ordered;
  // Given c, b, a, where a references b and b references c: a is taken first, which frees b, and
  // then c.
  while (!pending.empty()) {
    // The first table no other still pending references; a cycle keeps the given order.
    auto next = std::ranges::find_if(pending, [&pending](const auto& candidate) {
      return !referenced_by_any(pending, candidate.first.table);
    });
    // With a cycle no table may be free; taking the first keeps the loop going, as each turn
    // removes one table.
    if (next == pending.end()) {
      next = pending.begin();
    }
    ordered.push_back(next->first);
    pending.erase(next);
  }
  return ordered;
}

std::expected<std::int64_t, DbError> count_account_rows(sqlite3* db,
                                                        const TableDeclaration& declared,
                                                        std::string_view scope) {
  // Table names and conditions are the domains' constants; only the scope comes from outside,
  // and it is bound.
  const std::string sql = "SELECT COUNT(*) FROM " + std::string(declared.table) + " WHERE " +
                          std::string(declared.text);
  MIREVAST_TRY(auto stmt, Statement::prepare(db, sql));
  stmt.bind_text(1, scope);
  MIREVAST_TRY(auto row, stmt.step());
  return row ? stmt.column_int64(0) : 0;
}

// Parameters 1 and 2 of the SQL must be the organization and the scope; the texts follow, so two
// of them take 3 and 4. A failed bind shows at the caller's first step.
std::expected<Statement, DbError> account_statement(sqlite3* db, std::string_view sql,
                                                    std::string_view scope,
                                                    std::initializer_list<std::string_view> texts) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, sql));
  stmt.bind_int64(1, kDefaultOrganizationId).bind_text(2, scope);
  int index = 3;
  for (const std::string_view text : texts) {
    stmt.bind_text(index++, text);
  }
  return stmt;
}

// When the SQL tests both parameters, an id that belongs to another account matches no row.
std::expected<Statement, DbError> account_row_statement(sqlite3* db, std::string_view sql,
                                                        std::int64_t id, std::string_view scope) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, sql));
  stmt.bind_int64(1, id).bind_text(2, scope);
  return stmt;
}

std::expected<std::vector<UnattributedCount>, DbError> count_unattributed_rows(
    sqlite3* db, std::span<const TableDeclaration> tables) {
  std::vector<UnattributedCount> counts;
  for (const TableDeclaration& declared : tables) {
    if (declared.kind != OwnershipKind::account || declared.unattributed_label.empty()) {
      continue;
    }
    std::string condition(declared.text);
    // The brackets keep an OR in the condition whole: in a OR b AND NOT (s), the seeded rows would
    // be left out of b only.
    if (!declared.seeded.empty()) {
      condition = "(" + condition + ") AND NOT (" + std::string(declared.seeded) + ")";
    }
    TableDeclaration counted = declared;
    counted.text = condition;
    MIREVAST_TRY(auto count, count_account_rows(db, counted, kUnattributedScope));
    if (count > 0) {
      counts.push_back({declared.unattributed_label, count});
    }
  }
  return counts;
}

}  // namespace mirevast::db
