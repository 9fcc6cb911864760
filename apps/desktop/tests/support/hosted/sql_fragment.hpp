#pragma once
// A piece of SQL with its bound values. Everything a request supplies enters a statement as a
// bound value; the text itself holds only names taken from the database's own schema.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/db_error.hpp"
#include "db/statement.hpp"

namespace mirevast::testing::hosted {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

struct SqlFragment {
  std::string sql;
  std::vector<SqlValue> params;

  SqlFragment& add(std::string_view text) {
    sql += text;
    return *this;
  }
  SqlFragment& add(const SqlFragment& other);
  // One "?" for the value.
  SqlFragment& bind(SqlValue value);
  // "(?, ?, …)" for the values; SQLite reads an empty list as matching nothing.
  SqlFragment& bind_list(const std::vector<SqlValue>& values);
};

// A schema name quoted for SQL.
std::string quote_name(std::string_view name);

std::expected<db::Statement, db::DbError> prepare_bound(sqlite3* db, const SqlFragment& fragment);

}  // namespace mirevast::testing::hosted
