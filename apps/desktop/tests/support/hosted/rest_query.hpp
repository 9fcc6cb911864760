#pragma once
// The query of a table request: the columns to answer, the filters, the order, the window of
// rows and the conflict columns of an upsert. Names are checked against the table later,
// where they become SQL.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "support/hosted/filter_tree.hpp"
#include "support/hosted/query_string.hpp"
#include "support/hosted/rest_error.hpp"

namespace mirevast::testing::hosted {

struct OrderTerm {
  std::string column;
  bool descending = false;
  std::optional<bool> nulls_first;  // nothing: as Postgres orders, nulls count as largest
};

struct RestQuery {
  std::vector<std::string> select;  // empty: every column
  std::vector<FilterNode> filters;
  std::vector<OrderTerm> order;
  std::optional<std::int64_t> limit;
  std::int64_t offset = 0;
  std::vector<std::string> on_conflict;
};

std::expected<RestQuery, RestError> parse_rest_query(const std::vector<QueryParam>& params);

}  // namespace mirevast::testing::hosted
