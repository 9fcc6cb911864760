#pragma once
// The error of every storage function: what the database engine said, or that a query that
// needs exactly one row found none.

#include <sqlite3.h>

#include <string>
#include <string_view>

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

// Whether the engine's message says the disk the database lies on is full (SQLITE_FULL, by
// which the transaction was rolled back); domain errors keep only the message.
bool names_full_disk(std::string_view message);

}  // namespace mirevast::db
