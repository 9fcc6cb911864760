/*
 * Applies an update to one memory and records the resulting content as a version. Both public
 * functions prepare and bind their own UPDATE, then hand it to change_and_record, which runs it,
 * reads the row back and writes the version inside one transaction. The record returned is
 * therefore the stored one, with the new timestamp.
 */
#include "domains/memory/memory_changes.hpp"

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/statement.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_versions.hpp"

namespace mirevast::memory {

namespace {

// Runs the update, then reads the memory back and records the version, all in one
// transaction; an update of no row ends in row-not-found and is rolled back.
std::expected<MemoryRecord, db::DbError> change_and_record(sqlite3* db, std::int64_t id,
                                                           std::string_view scope,
                                                           db::Statement& update,
                                                           std::string_view change_type) {
  // Declared outside the lambda because the transaction body returns no value; it is handed out
  // only once the transaction has succeeded.
  MemoryRecord changed;
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(update.run());
    // An UPDATE that matches no row is no error in SQL, so this read is what notices a wrong id or
    // scope. It must follow the update, since the version takes its content from here, even when
    // only the status changed.
    MIREVAST_TRY(changed, get_memory(db, id, scope));
    return insert_memory_version(db, id, changed.content, change_type);
  }));
  return changed;
}

}  // namespace

std::expected<MemoryRecord, db::DbError> set_memory_status(sqlite3* db, std::int64_t id,
                                                           std::string_view scope,
                                                           std::string_view status) {
  MIREVAST_TRY(auto update,
               db::Statement::prepare(db,
                                      "UPDATE memories SET validation_status = ?, updated_at = "
                                      "datetime('now') WHERE id = ? AND account_scope = ?"));
  update.bind_text(1, status).bind_int64(2, id).bind_text(3, scope);
  // Any status other than "confirmed" is recorded as "corrected".
  return change_and_record(db, id, scope, update,
                           status == "confirmed" ? "confirmed" : "corrected");
}

std::expected<MemoryRecord, db::DbError> edit_memory_content(sqlite3* db, std::int64_t id,
                                                             std::string_view scope,
                                                             std::string_view content) {
  MIREVAST_TRY(auto update, db::Statement::prepare(
                                db,
                                "UPDATE memories SET content = ?, sensitivity = ?, updated_at = "
                                "datetime('now') WHERE id = ? AND account_scope = ?"));
  update.bind_text(1, content)
      .bind_text(2, is_sensitive_memory_text(content))
      .bind_int64(3, id)
      .bind_text(4, scope);
  return change_and_record(db, id, scope, update, "corrected");
}

}  // namespace mirevast::memory
