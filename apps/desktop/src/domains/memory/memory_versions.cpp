#include "domains/memory/memory_versions.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"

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

}  // namespace mirevast::memory
