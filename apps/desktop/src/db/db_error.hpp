#pragma once
// The error of every storage function: what the database engine said, or that a query that
// needs exactly one row found none.

#include <sqlite3.h>

#include <string>

namespace mirevast::db {

enum class DbErrorKind { engine, row_not_found };

struct DbError {
  DbErrorKind kind = DbErrorKind::engine;
  int code = SQLITE_ERROR;  // the engine's extended result code
  std::string message;
};

// The engine's last error on this connection.
DbError engine_error(sqlite3* db);

DbError row_not_found_error();

// A UNIQUE or PRIMARY KEY constraint refused the write (extended codes 2067 and 1555).
bool is_unique_violation(const DbError& error);

}  // namespace mirevast::db
