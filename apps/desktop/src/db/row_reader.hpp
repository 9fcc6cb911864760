#pragma once
// Steps a prepared statement to its end, turning each row into a value; the first row alone,
// when there may be none; the one value of an insert's "RETURNING id"; and a change that must
// reach a row.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "db/statement.hpp"

#include "base/try.hpp"

namespace mirevast::db {

template <typename Read>
auto read_rows(Statement& stmt, Read read)
    -> std::expected<std::vector<decltype(read(stmt))>, DbError> {
  std::vector<decltype(read(stmt))> rows;
  for (;;) {
    MIREVAST_TRY(auto row, stmt.step());
    if (!row) {
      return rows;
    }
    rows.push_back(read(stmt));
  }
}

// The first row as a value; none when the statement answers no row.
template <typename Read>
auto read_optional_row(Statement& stmt, Read read)
    -> std::expected<std::optional<decltype(read(stmt))>, DbError> {
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return std::nullopt;
  }
  return read(stmt);
}

// The id of a "… RETURNING id" statement, which returns exactly one row.
inline std::expected<std::int64_t, DbError> returned_id(Statement& stmt) {
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return std::unexpected(row_not_found_error());
  }
  const std::int64_t id = stmt.column_int64(0);
  MIREVAST_TRY(stmt.run());
  return id;
}

// Runs an UPDATE or DELETE on the connection `db`; row-not-found when it changed no row.
inline std::expected<void, DbError> change_found_row(sqlite3* db, Statement& stmt) {
  MIREVAST_TRY(stmt.run());
  if (sqlite3_changes(db) == 0) {
    return std::unexpected(row_not_found_error());
  }
  return {};
}

}  // namespace mirevast::db
