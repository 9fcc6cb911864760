// Work inside a caller's transaction runs in a savepoint: its failure undoes only that work, and
// what it wrote commits or rolls back with the caller.

#include "db/immediate_transaction.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::db {
namespace {

struct Memory {
  Memory() {
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE t (v TEXT)", nullptr, nullptr, nullptr);
  }
  ~Memory() { sqlite3_close(db); }
  std::expected<void, DbError> insert(const std::string& value) {
    return execute_script(db, "INSERT INTO t VALUES ('" + value + "')");
  }
  std::string values() {
    std::string out;
    sqlite3_exec(
        db, "SELECT group_concat(v, ',') FROM (SELECT v FROM t ORDER BY v)",
        [](void* into, int, char** row, char**) {
          *static_cast<std::string*>(into) = row[0] == nullptr ? "" : row[0];
          return 0;
        },
        &out, nullptr);
    return out;
  }
  sqlite3* db = nullptr;
};

std::expected<void, DbError> failure() {
  return std::unexpected(DbError{DbErrorKind::engine, SQLITE_ERROR, "refused"});
}

TEST(ImmediateTransaction, NestedWorkCommitsWithTheCallerAndFailsAlone) {
  Memory memory;
  ASSERT_TRUE(in_immediate_transaction(memory.db, [&]() -> std::expected<void, DbError> {
    MIREVAST_TRY(memory.insert("a"));
    EXPECT_FALSE(in_immediate_transaction(memory.db, [&]() -> std::expected<void, DbError> {
      MIREVAST_TRY(memory.insert("b"));
      return failure();
    }));
    return in_immediate_transaction(memory.db, [&] { return memory.insert("c"); });
  }));
  EXPECT_EQ(memory.values(), "a,c");
  EXPECT_NE(sqlite3_get_autocommit(memory.db), 0);

  // The caller's failure takes the nested work with it.
  EXPECT_FALSE(in_immediate_transaction(memory.db, [&]() -> std::expected<void, DbError> {
    MIREVAST_TRY(in_immediate_transaction(memory.db, [&] { return memory.insert("d"); }));
    return failure();
  }));
  EXPECT_EQ(memory.values(), "a,c");
}

}  // namespace
}  // namespace mirevast::db
