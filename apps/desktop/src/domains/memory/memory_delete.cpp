#include "domains/memory/memory_delete.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::memory {

namespace {

std::expected<std::optional<std::string>, db::DbError> owner_of(sqlite3* db, std::int64_t id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT account_scope FROM memories WHERE id = ?"));
  stmt.bind_int64(1, id);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  return stmt.column_text(0);
}

// The predecessor of the memory when it belongs to this chain alone.
std::expected<std::optional<std::int64_t>, db::DbError> owned_predecessor(sqlite3* db,
                                                                          std::int64_t id,
                                                                          std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db,
                              "SELECT m.supersedes_id, (SELECT count(*) FROM memories o WHERE "
                              "o.supersedes_id = m.supersedes_id AND o.id != m.id) FROM "
                              "memories m WHERE m.id = ? AND m.account_scope = ?",
                              id, scope));
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found || stmt.column_int64(1) > 0) {
    return std::nullopt;
  }
  return stmt.column_optional_int64(0);
}

std::expected<std::vector<std::int64_t>, db::DbError> collect_chain(sqlite3* db, std::int64_t id,
                                                                    std::string_view scope) {
  std::vector<std::int64_t> chain{id};
  for (;;) {
    MIREVAST_TRY(const auto predecessor, owned_predecessor(db, chain.back(), scope));
    if (!predecessor || std::ranges::find(chain, *predecessor) != chain.end()) {
      return chain;
    }
    chain.push_back(*predecessor);
  }
}

}  // namespace

std::expected<bool, db::DbError> delete_memory_row(sqlite3* db, std::int64_t id,
                                                   std::string_view scope) {
  MIREVAST_TRY(const auto owner, owner_of(db, id));
  if (!owner) {
    return true;
  }
  if (*owner != scope) {
    return std::unexpected(db::row_not_found_error());
  }
  MIREVAST_TRY(const auto chain, collect_chain(db, id, scope));
  MIREVAST_TRY(auto remove, db::Statement::prepare(
                                db, "DELETE FROM memories WHERE id = ? AND account_scope = ?"));
  for (const std::int64_t member : chain) {
    sqlite3_reset(remove.handle());
    remove.bind_int64(1, member).bind_text(2, scope);
    MIREVAST_TRY(remove.run());
  }
  return false;
}

std::expected<void, db::DbError> delete_memory_chain(sqlite3* db, std::int64_t id,
                                                     std::string_view scope) {
  return db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const bool not_found, delete_memory_row(db, id, scope));
    if (not_found) {
      return std::unexpected(db::row_not_found_error());
    }
    return {};
  });
}

}  // namespace mirevast::memory
