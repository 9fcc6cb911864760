#include "db/immediate_transaction.hpp"

#include "db/statement.hpp"

namespace mirevast::db {

std::expected<void, DbError> in_immediate_transaction(
    sqlite3* db, const std::function<std::expected<void, DbError>()>& work) {
  if (auto begun = execute_script(db, "BEGIN IMMEDIATE"); !begun) {
    return begun;
  }
  auto done = work();
  if (done) {
    done = execute_script(db, "COMMIT");
  }
  if (!done) {
    DbError error = done.error();  // ROLLBACK replaces the connection's last error
    (void)execute_script(db, "ROLLBACK");
    return std::unexpected(std::move(error));
  }
  return done;
}

}  // namespace mirevast::db
