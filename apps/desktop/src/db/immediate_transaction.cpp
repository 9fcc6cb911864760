/*
 * Wraps a callback in the transaction that suits the connection's state, told by SQLite's
 * autocommit flag. With none open, the work runs between a BEGIN and a COMMIT, and a failure of
 * either the work or the commit ends in ROLLBACK. With one already open, a write gets a savepoint
 * of its own and a read simply runs.
 */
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
    // A COMMIT that fails as busy leaves the transaction open, so its error takes the same way to
    // ROLLBACK as the work's.
    done = execute_script(db, "COMMIT");
  }
  if (!done) {
    DbError error = done.error();  // ROLLBACK replaces the connection's last error
    (void)execute_script(db, "ROLLBACK");
    return std::unexpected(std::move(error));
  }
  return done;
}

// Inside the caller's transaction: the work's failure undoes the work alone, and what it wrote
// commits with the caller's commit.
std::expected<void, DbError> in_savepoint(
    sqlite3* db, const std::function<std::expected<void, DbError>()>& work) {
  if (auto begun = execute_script(db, "SAVEPOINT nested_work"); !begun) {
    return begun;
  }
  auto done = work();
  if (!done) {
    // ROLLBACK TO undoes the writes but leaves the savepoint on the stack; the RELEASE after it
    // takes it off.
    DbError error = done.error();
    (void)execute_script(db, "ROLLBACK TO nested_work; RELEASE nested_work");
    return std::unexpected(std::move(error));
  }
  return execute_script(db, "RELEASE nested_work");
}

}  // namespace

std::expected<void, DbError> in_immediate_transaction(
    sqlite3* db, const std::function<std::expected<void, DbError>()>& work) {
  if (sqlite3_get_autocommit(db) == 0) {
    return in_savepoint(db, work);
  }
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
