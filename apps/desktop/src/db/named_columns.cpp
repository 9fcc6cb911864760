/*
 * Looks up result columns by name in a list copied from the statement at construction, while
 * values come from whichever row the statement stands on when asked. The statement is held by
 * reference and must outlive the object.
 */
#include "db/named_columns.hpp"

#include <sqlite3.h>

namespace mirevast::db {

NamedColumns::NamedColumns(const Statement& stmt) : stmt_(stmt) {
  const int count = sqlite3_column_count(stmt.handle());
  names_.reserve(static_cast<std::size_t>(count));
  for (int column = 0; column < count; ++column) {
    names_.emplace_back(sqlite3_column_name(stmt.handle(), column));
  }
}

// The match is exact, including case, and the first one wins: where a join yields two columns of
// one name, only the left is reachable.
int NamedColumns::index(std::string_view name) const {
  for (std::size_t column = 0; column < names_.size(); ++column) {
    if (names_[column] == name) {
      return static_cast<int>(column);
    }
  }
  return -1;
}

std::string NamedColumns::text(std::string_view name) const {
  return stmt_.column_text(index(name));
}

std::int64_t NamedColumns::int64(std::string_view name) const {
  return stmt_.column_int64(index(name));
}

double NamedColumns::real(std::string_view name) const {
  return sqlite3_column_double(stmt_.handle(), index(name));
}

std::optional<std::string> NamedColumns::optional_text(std::string_view name) const {
  return stmt_.column_optional_text(index(name));
}

std::optional<std::int64_t> NamedColumns::optional_int64(std::string_view name) const {
  return stmt_.column_optional_int64(index(name));
}

}  // namespace mirevast::db
