#pragma once
// The columns of a result by name. A reader of "SELECT *" takes its values this way, so that it
// does not depend on the order in which the migrations added the table's columns.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

class NamedColumns {
 public:
  // The names are those of the prepared statement; the values come from its current row.
  explicit NamedColumns(const Statement& stmt);

  std::string text(std::string_view name) const;
  std::int64_t int64(std::string_view name) const;
  double real(std::string_view name) const;
  std::optional<std::string> optional_text(std::string_view name) const;
  std::optional<std::int64_t> optional_int64(std::string_view name) const;

 private:
  // -1 for a name the result does not have; the engine reads such a column as NULL.
  int index(std::string_view name) const;

  const Statement& stmt_;
  std::vector<std::string> names_;
};

// Every row of the statement, each read by name.
template <typename Read>
auto read_named_rows(Statement& stmt, Read read) {
  const NamedColumns row(stmt);
  return read_rows(stmt, [&](const Statement&) { return read(row); });
}

// The first row of the statement read by name; row-not-found when there is none.
template <typename Read>
auto read_one_named_row(Statement& stmt, Read read)
    -> std::expected<decltype(read(std::declval<const NamedColumns&>())), DbError> {
  MIREVAST_TRY(auto rows, read_named_rows(stmt, read));
  if (rows.empty()) {
    return std::unexpected(row_not_found_error());
  }
  return std::move(rows.front());
}

}  // namespace mirevast::db
