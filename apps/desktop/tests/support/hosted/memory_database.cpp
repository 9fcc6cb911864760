/*
 * Opens a private in-memory SQLite database and runs scripts and bound queries on it, returning
 * rows as JSON. Each access takes the same mutex, which is not recursive: work passed to
 * with_connection() must use the connection it is given and not call execute() or query(). Engine
 * errors leave as std::runtime_error.
 */
#include "support/hosted/memory_database.hpp"

#include <stdexcept>
#include <string>

#include "db/statement.hpp"
#include "support/hosted/row_values.hpp"
#include "support/hosted/sql_fragment.hpp"
#include "support/hosted/sql_functions.hpp"

namespace mirevast::testing::hosted {

namespace {

// The declared types of the result's columns, where the engine knows them.
std::vector<ColumnKind> result_kinds(const db::Statement& statement) {
  std::vector<ColumnKind> kinds;
  for (int column = 0; column < sqlite3_column_count(statement.handle()); ++column) {
    const char* declared = sqlite3_column_decltype(statement.handle(), column);
    // An expression such as count(*) has no declared type, so its value is shown as it is.
    kinds.push_back(declared == nullptr ? ColumnKind::plain : column_kind(declared));
  }
  return kinds;
}

[[noreturn]] void fail(std::string_view what, const db::DbError& error) {
  throw std::runtime_error(std::string(what) + ": " + error.message);
}

}  // namespace

MemoryDatabase::MemoryDatabase(std::string_view schema) {
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    throw std::runtime_error("cannot open the in-memory database");
  }
  // Registered before the schema runs, so that its statements can already use these functions.
  register_sql_functions(db_);
  // SQLite sets this per connection and ignores it inside a transaction, hence a step of its own
  // before the schema.
  execute("PRAGMA foreign_keys = ON");
  execute(schema);
}

MemoryDatabase::~MemoryDatabase() {
  sqlite3_close_v2(db_);
}

void MemoryDatabase::execute(std::string_view sql) {
  std::lock_guard lock(mutex_);
  if (auto done = db::execute_script(db_, sql); !done) {
    fail("SQL failed", done.error());
  }
}

Json MemoryDatabase::query(std::string_view sql, const std::vector<Json>& params) {
  std::lock_guard lock(mutex_);
  SqlFragment fragment{std::string(sql), {}};
  for (const auto& param : params) {
    fragment.params.push_back(body_value(param));
  }
  // Declared after the lock, so the statement is finalised before another thread gets the
  // connection.
  auto statement = prepare_bound(db_, fragment);
  if (!statement) {
    fail("query failed", statement.error());
  }
  auto rows = read_rows(*statement, result_kinds(*statement));
  if (!rows) {
    fail("query failed", rows.error());
  }
  return *rows;
}

}  // namespace mirevast::testing::hosted
