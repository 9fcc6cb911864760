#include "domains/memory/memory_store.hpp"

#include <string>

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

// The conditions of a live memory, behind the selected columns.
constexpr std::string_view kLiveRows =
    " FROM memories WHERE account_scope = ?1 AND validation_status = 'confirmed' "
    "AND id NOT IN (SELECT supersedes_id FROM memories WHERE supersedes_id IS NOT NULL "
    "AND account_scope = ?1 AND validation_status != 'rejected') "
    "AND (cloud_id IS NULL OR cloud_id NOT IN (SELECT cloud_supersedes_id FROM memories "
    "WHERE cloud_supersedes_id IS NOT NULL AND account_scope = ?1 "
    "AND validation_status != 'rejected')) "
    "ORDER BY created_at DESC";

std::string live_query(std::string_view columns) {
  return "SELECT " + std::string(columns) + std::string(kLiveRows);
}

constexpr const char* kUnconfirmedHeads =
    "SELECT * FROM memories WHERE account_scope = ?1 AND validation_status IN ('pending', "
    "'rejected') "
    "AND id NOT IN (SELECT supersedes_id FROM memories WHERE supersedes_id IS NOT NULL "
    "AND account_scope = ?1) ORDER BY created_at DESC";

std::expected<std::vector<MemoryRecord>, db::DbError> read_scope_rows(sqlite3* db,
                                                                      const std::string& sql,
                                                                      std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_text(1, scope);
  return db::read_named_rows(stmt, read_memory);
}

}  // namespace

std::expected<MemoryRecord, db::DbError> get_memory(sqlite3* db, std::int64_t id,
                                                    std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "SELECT * FROM memories WHERE id = ? AND account_scope = ?"));
  stmt.bind_int64(1, id).bind_text(2, scope);
  return db::read_one_named_row(stmt, read_memory);
}

std::expected<std::vector<MemoryRecord>, db::DbError> list_confirmed_memories(
    sqlite3* db, std::string_view scope) {
  return read_scope_rows(db, live_query("*"), scope);
}

std::expected<void, db::DbError> for_each_context_memory(
    sqlite3* db, std::string_view scope, const std::function<void(MemoryRecord)>& visit) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, live_query("id, type, content, confidence")));
  stmt.bind_text(1, scope);
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return {};
    }
    MemoryRecord memory;
    memory.id = stmt.column_int64(0);
    memory.type = stmt.column_text(1);
    memory.content = stmt.column_text(2);
    memory.confidence = sqlite3_column_double(stmt.handle(), 3);
    visit(std::move(memory));
  }
}

std::expected<std::vector<MemoryText>, db::DbError> list_live_memory_texts(sqlite3* db,
                                                                           std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, live_query("id, content")));
  stmt.bind_text(1, scope);
  return db::read_rows(stmt, [](const db::Statement& row) {
    return MemoryText{std::to_string(row.column_int64(0)), row.column_text(1)};
  });
}

std::expected<std::vector<MemoryRecord>, db::DbError> list_unconfirmed_heads(
    sqlite3* db, std::string_view scope) {
  return read_scope_rows(db, kUnconfirmedHeads, scope);
}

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
