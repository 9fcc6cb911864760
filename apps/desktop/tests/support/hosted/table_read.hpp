#pragma once
// GET on a table: the selected columns of the user's rows that pass the filters, in the asked
// order, within the window that limit/offset, the "Range" header and the service's row cap leave.
// With "Prefer: count=exact" the answer counts every matching row in "Content-Range" (first-last/N,
// or */N when no row comes back), is partial (206) when it holds fewer than all, and is
// refused with 416 when the window starts past the last row.

#include <sqlite3.h>

#include <expected>

#include "support/hosted/table_request.hpp"

namespace mirevast::testing::hosted {

std::expected<TableAnswer, RestError> read_table(sqlite3* db, const TableRequest& request);

}  // namespace mirevast::testing::hosted
