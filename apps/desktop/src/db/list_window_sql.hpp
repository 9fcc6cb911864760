#pragma once
// The SQL side of a page of a long list (base/list_window.hpp): the clause that cuts it out of a
// statement's rows, and the count of all of them.

#include <cstdint>
#include <expected>
#include <string_view>

#include "base/list_window.hpp"
#include "db/db_error.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

// Appended to a statement that ends in its ORDER BY; bound after its other parameters.
inline constexpr std::string_view kWindowClause = " LIMIT ? OFFSET ?";

// Binds the limit at `first_index` and the offset after it.
void bind_window(Statement& stmt, int first_index, const base::ListWindow& window);

// The number a "SELECT count(*) …" answers.
std::expected<std::int64_t, DbError> counted_rows(Statement& stmt);

}  // namespace mirevast::db
