#include "domains/memory/memory_versions.hpp"

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::memory {

std::expected<void, db::DbError> insert_memory_version(sqlite3* db, std::int64_t memory_id,
                                                       std::string_view content,
                                                       std::string_view change_type) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "INSERT INTO memory_versions (memory_id, content, "
                                                 "change_type) VALUES (?, ?, ?)"));
  stmt.bind_int64(1, memory_id).bind_text(2, content).bind_text(3, change_type);
  return stmt.run();
}

std::expected<std::vector<MemoryVersion>, db::DbError> list_memory_history(sqlite3* db,
                                                                           std::int64_t memory_id,
                                                                           std::string_view scope) {
  // The times have second precision; the id keeps the events of one second in their order.
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db,
                              "SELECT v.id, v.memory_id, v.content, v.change_type, v.created_at "
                              "FROM memory_versions v JOIN memories m ON m.id = v.memory_id "
                              "WHERE v.memory_id = ? AND m.account_scope = ? "
                              "ORDER BY v.created_at ASC, v.id ASC",
                              memory_id, scope));
  return db::read_rows(stmt, [](const db::Statement& row) {
    return MemoryVersion{row.column_int64(0), row.column_int64(1), row.column_text(2),
                         row.column_text(3), row.column_text(4)};
  });
}

Json serialize_history_items(const std::vector<MemoryVersion>& versions) {
  Json items = Json::array();
  for (const MemoryVersion& version : versions) {
    Json item = Json::object();
    item["id"] = version.id;
    item["memoryId"] = version.memory_id;
    item["content"] = version.content;
    item["changeType"] = version.change_type;
    item["createdAt"] = version.created_at;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace mirevast::memory
