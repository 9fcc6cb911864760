#pragma once
// Row filters as SQL over a checked table: each column is looked up in the table's schema and
// each value is bound, so a filter can only ever narrow the rows a statement touches.

#include <expected>
#include <vector>

#include "support/hosted/filter_tree.hpp"
#include "support/hosted/rest_error.hpp"
#include "support/hosted/sql_fragment.hpp"
#include "support/hosted/table_schema.hpp"

namespace mirevast::testing::hosted {

// The conditions joined by AND; "1" when there are none.
std::expected<SqlFragment, RestError> filters_sql(const std::vector<FilterNode>& filters,
                                                  const TableSchema& table);

}  // namespace mirevast::testing::hosted
