#pragma once
// Steps a prepared statement to its end, turning each row into a value.

#include <expected>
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

}  // namespace mirevast::db
