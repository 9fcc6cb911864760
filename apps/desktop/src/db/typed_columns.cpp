/*
 * Finds result columns by name and checks the storage type of the current row's value before
 * reading it. Names are copied once at construction and values read at each call, so one object
 * serves every row as the statement is stepped. All accessors look names up through column, which
 * keeps a search position they share.
 */
#include "db/typed_columns.hpp"

#include <sqlite3.h>

namespace mirevast::db {

// SQLITE_MISMATCH is set by hand, since SQLite itself reports no error in these cases.
DbError column_decoding_error(std::string_view column, std::string_view what) {
  return {DbErrorKind::engine, SQLITE_MISMATCH,
          "column " + std::string(column) + ": " + std::string(what)};
}

// Keeps a reference, so the statement must outlive this object.
TypedColumns::TypedColumns(const Statement& stmt) : stmt_(stmt) {
  const int count = sqlite3_column_count(stmt.handle());
  names_.reserve(static_cast<std::size_t>(count));
  for (int column = 0; column < count; ++column) {
    names_.emplace_back(sqlite3_column_name(stmt.handle(), column));
  }
}

// Readers mostly ask in the order of the result's columns, so the search starts after the
// column found last and a whole row costs one comparison per column.
std::expected<int, DbError> TypedColumns::column(std::string_view name) const {
  const std::size_t count = names_.size();
  // Wraps round: after a hit in the last of 3 columns next_ is 3, and 3 % 3 starts again at 0.
  // Without columns the loop never runs, so nothing is divided by zero.
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t column = (next_ + step) % count;
    if (names_[column] == name) {
      next_ = column + 1;
      return static_cast<int>(column);
    }
  }
  return std::unexpected(column_decoding_error(name, "missing"));
}

std::expected<int, DbError> TypedColumns::typed_column(std::string_view name, int type) const {
  MIREVAST_TRY(const int index, column(name));
  // The type is asked before the value is read, because SQLite's column readers would turn NULL
  // into 0 or text into a number without an error.
  const int stored = sqlite3_column_type(stmt_.handle(), index);
  if (stored == SQLITE_NULL) {
    return std::unexpected(column_decoding_error(name, "NULL where a value is required"));
  }
  if (stored != type) {
    return std::unexpected(column_decoding_error(name, "value of another type"));
  }
  return index;
}

std::expected<std::string, DbError> TypedColumns::text(std::string_view name) const {
  MIREVAST_TRY(const int index, typed_column(name, SQLITE_TEXT));
  return stmt_.column_text(index);
}

std::expected<std::int64_t, DbError> TypedColumns::integer(std::string_view name) const {
  MIREVAST_TRY(const int index, typed_column(name, SQLITE_INTEGER));
  return stmt_.column_int64(index);
}

std::expected<std::optional<std::string>, DbError> TypedColumns::optional_text(
    std::string_view name) const {
  MIREVAST_TRY(const int index, column(name));
  if (sqlite3_column_type(stmt_.handle(), index) == SQLITE_NULL) {
    return std::optional<std::string>{};
  }
  // text looks the name up again and also refuses a number or a blob.
  MIREVAST_TRY(auto value, text(name));
  return std::optional<std::string>{std::move(value)};
}

std::expected<std::optional<std::int64_t>, DbError> TypedColumns::optional_integer(
    std::string_view name) const {
  MIREVAST_TRY(const int index, column(name));
  if (sqlite3_column_type(stmt_.handle(), index) == SQLITE_NULL) {
    return std::optional<std::int64_t>{};
  }
  MIREVAST_TRY(const std::int64_t value, integer(name));
  return std::optional<std::int64_t>{value};
}

std::expected<std::optional<double>, DbError> TypedColumns::optional_real(
    std::string_view name) const {
  MIREVAST_TRY(const int index, column(name));
  const int stored = sqlite3_column_type(stmt_.handle(), index);
  if (stored == SQLITE_NULL) {
    return std::optional<double>{};
  }
  // Both numeric types pass, so a stored integer 3 reads as 3.0.
  if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) {
    return std::unexpected(column_decoding_error(name, "value of another type"));
  }
  return std::optional<double>{sqlite3_column_double(stmt_.handle(), index)};
}

}  // namespace mirevast::db
