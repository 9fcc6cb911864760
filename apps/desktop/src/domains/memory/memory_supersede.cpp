/*
 * Adds a correction to a chain of memories inside one database transaction. The given id is first
 * checked against the scope, then chain_head walks to the newest standing memory, and the new row
 * points to that one rather than to the id passed in. History entries for both rows follow before
 * the finished record is read back.
 */
#include "domains/memory/memory_supersede.hpp"

#include <string>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_versions.hpp"

namespace mirevast::memory {

namespace {

// Follows the corrections that still stand from the given memory to the newest; a rejected
// correction does not replace anything, so the chain goes on from before it.
std::expected<std::int64_t, db::DbError> chain_head(sqlite3* db, std::string_view scope,
                                                    std::int64_t id) {
  // Prepared once and run again for each link of the chain.
  MIREVAST_TRY(auto next,
               db::Statement::prepare(db,
                                      "SELECT id FROM memories WHERE supersedes_id = ? AND "
                                      "account_scope = ? AND validation_status != 'rejected' "
                                      "ORDER BY id DESC LIMIT 1"));
  for (;;) {
    // SQLite refuses to bind values to a statement that has been stepped and not reset, so the
    // reset has to come first.
    sqlite3_reset(next.handle());
    next.bind_int64(1, id).bind_text(2, scope);
    MIREVAST_TRY(const bool found, next.step());
    // No standing successor means that id is the head. If 3 is replaced by 5 and 5 by 8, starting
    // at 3 gives 8; if 8 was rejected, it gives 5.
    if (!found) {
      return id;
    }
    id = next.column_int64(0);
  }
}

std::expected<std::int64_t, db::DbError> insert_successor(sqlite3* db, std::string_view scope,
                                                          const MemoryRecord& replaced,
                                                          std::string_view content,
                                                          std::string_view source) {
  // Type and supersedes_id come from the replaced memory, while confidence 1.0 and 'confirmed' are
  // fixed: a correction does not inherit doubts about its predecessor.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "INSERT INTO memories (account_scope, type, content, source, "
                              "confidence, sensitivity, validation_status, supersedes_id) VALUES "
                              "(?, ?, ?, ?, 1.0, ?, 'confirmed', ?) RETURNING id"));
  stmt.bind_text(1, scope)
      .bind_text(2, replaced.type)
      .bind_text(3, content)
      .bind_text(4, source)
      .bind_text(5, is_sensitive_memory_text(content))
      .bind_int64(6, replaced.id);
  return db::returned_id(stmt);
}

}  // namespace

std::expected<MemoryRecord, db::DbError> supersede_memory_row(sqlite3* db, std::string_view scope,
                                                              std::string_view content,
                                                              std::string_view source,
                                                              std::int64_t superseded_id) {
  MemoryRecord successor;
  // An immediate transaction takes SQLite's write lock before the first read, so no other
  // connection can append to the chain between finding the head and inserting its successor.
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    // Only the check matters here. chain_head does not test its starting id: it would hand an
    // unknown one back unchanged or follow a row that still refers to it.
    MIREVAST_TRY(get_memory(db, superseded_id, scope));
    MIREVAST_TRY(const std::int64_t head, chain_head(db, scope, superseded_id));
    MIREVAST_TRY(const MemoryRecord replaced, get_memory(db, head, scope));
    MIREVAST_TRY(const std::int64_t id, insert_successor(db, scope, replaced, content, source));
    // The new id is needed for both entries: if 12 replaces head 8, then 12 gets its content as
    // "created" and 8 gets "superseded by memory #12" as "corrected".
    MIREVAST_TRY(insert_memory_version(db, id, content, "created"));
    MIREVAST_TRY(insert_memory_version(db, head, "superseded by memory #" + std::to_string(id),
                                       "corrected"));
    // Read back rather than assembled, since the insert leaves columns such as created_at to the
    // database.
    MIREVAST_TRY(successor, get_memory(db, id, scope));
    return {};
  }));
  return successor;
}

}  // namespace mirevast::memory
