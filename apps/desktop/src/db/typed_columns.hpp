#pragma once
// The columns of a result by name and by storage type, for readers that take a row whole or not
// at all: a missing column, a NULL where a value is required, or a value of another type fails
// the row with a decoding error, so a changed schema cannot pass unnoticed.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/try.hpp"
#include "db/db_error.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

// The failure of a row whose column is missing or holds what the reader cannot take.
DbError column_decoding_error(std::string_view column, std::string_view what);

class TypedColumns {
 public:
  // The names are those of the prepared statement; the values come from its current row.
  explicit TypedColumns(const Statement& stmt);

  std::expected<std::string, DbError> text(std::string_view name) const;
  std::expected<std::int64_t, DbError> integer(std::string_view name) const;
  // NULL reads as none.
  std::expected<std::optional<std::string>, DbError> optional_text(std::string_view name) const;
  std::expected<std::optional<std::int64_t>, DbError> optional_integer(std::string_view name) const;
  // A REAL, or an INTEGER taken as a real; NULL reads as none.
  std::expected<std::optional<double>, DbError> optional_real(std::string_view name) const;

 private:
  std::expected<int, DbError> column(std::string_view name) const;
  std::expected<int, DbError> typed_column(std::string_view name, int type) const;

  const Statement& stmt_;
  std::vector<std::string> names_;
  mutable std::size_t next_ = 0;  // where the next lookup starts
};

// Every row of the statement; the first row that does not read fails them all.
template <typename Read>
auto read_typed_rows(Statement& stmt, Read read) -> std::expected<
    std::vector<typename decltype(read(std::declval<const TypedColumns&>()))::value_type>,
    DbError> {
  std::vector<typename decltype(read(std::declval<const TypedColumns&>()))::value_type> rows;
  const TypedColumns row(stmt);
  for (;;) {
    MIREVAST_TRY(const bool more, stmt.step());
    if (!more) {
      return rows;
    }
    MIREVAST_TRY(auto record, read(row));
    rows.push_back(std::move(record));
  }
}

// The first row of a statement that answers at most one; none when it answers none.
template <typename Read>
auto read_typed_row(Statement& stmt, Read read) -> std::expected<
    std::optional<typename decltype(read(std::declval<const TypedColumns&>()))::value_type>,
    DbError> {
  const TypedColumns row(stmt);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  MIREVAST_TRY(auto record, read(row));
  return record;
}

// The row of a lookup that must answer one; row-not-found when it answers none.
template <typename Read>
auto read_one_typed_row(Statement& stmt, Read read)
    -> std::expected<typename decltype(read(std::declval<const TypedColumns&>()))::value_type,
                     DbError> {
  MIREVAST_TRY(auto found, read_typed_row(stmt, read));
  if (!found) {
    return std::unexpected(row_not_found_error());
  }
  return std::move(*found);
}

}  // namespace mirevast::db
