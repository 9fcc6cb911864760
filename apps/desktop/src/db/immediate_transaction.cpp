#include "db/immediate_transaction.hpp"

#include "db/statement.hpp"

namespace mirevast::db {

namespace {

std::expected<void, DbError> in_transaction(
    sqlite3* db, std::string_view begin,
    const std::function<std::expected<void, DbError>()>& work) {
  if (auto begun = execute_script(db, begin); !begun) {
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

}  // namespace

std::expected<void, DbError> in_immediate_transaction(
    sqlite3* db, const std::function<std::expected<void, DbError>()>& work) {
  return in_transaction(db, "BEGIN IMMEDIATE", work);
}

std::expected<void, DbError> in_read_transaction(
    sqlite3* db, const std::function<std::expected<void, DbError>()>& work) {
  if (sqlite3_get_autocommit(db) == 0) {
    return work();
  }
  return in_transaction(db, "BEGIN", work);
}

}  // namespace mirevast::db
