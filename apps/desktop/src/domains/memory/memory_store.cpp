#include "domains/memory/memory_store.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"

namespace mirevast::memory {

namespace {

MemoryRecord read_memory(const db::NamedColumns& row) {
  return MemoryRecord{row.int64("id"),
                      row.text("type"),
                      row.text("content"),
                      row.text("source"),
                      row.real("confidence"),
                      row.text("validation_status"),
                      row.text("sensitivity"),
                      row.optional_int64("supersedes_id"),
                      row.text("account_scope"),
                      row.optional_text("cloud_id"),
                      row.optional_text("cloud_supersedes_id"),
                      row.text("created_at"),
                      row.text("updated_at")};
}

}  // namespace

std::expected<std::vector<MemoryRecord>, db::DbError> list_memories(
    sqlite3* db, std::string_view scope, std::optional<std::string_view> type) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, type ? "SELECT * FROM memories WHERE account_scope = ? AND "
                                         "type = ? ORDER BY created_at DESC"
                                       : "SELECT * FROM memories WHERE account_scope = ? ORDER "
                                         "BY created_at DESC"));
  stmt.bind_text(1, scope);
  if (type) {
    stmt.bind_text(2, *type);
  }
  return db::read_named_rows(stmt, read_memory);
}

}  // namespace mirevast::memory
