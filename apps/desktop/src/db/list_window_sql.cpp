/*
 * Binds a page's limit and offset to two neighbouring parameters, and reads back a statement's
 * single count.
 */
#include "db/list_window_sql.hpp"

#include <algorithm>
#include <limits>

#include "base/try.hpp"

namespace mirevast::db {

void bind_window(Statement& stmt, int first_index, const base::ListWindow& window) {
  // SQLite integers are signed: an unsigned value above this would turn negative in the cast, and
  // a negative LIMIT means no limit.
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  stmt.bind_int64(first_index, static_cast<std::int64_t>(std::min(window.limit, kLargest)))
      .bind_int64(first_index + 1, static_cast<std::int64_t>(std::min(window.offset, kLargest)));
}

std::expected<std::int64_t, DbError> counted_rows(Statement& stmt) {
  MIREVAST_TRY(const bool row, stmt.step());
  return row ? stmt.column_int64(0) : 0;
}

}  // namespace mirevast::db
