#pragma once
// One request on a table, read and checked as far as it can be without the statement: the
// table's schema, the query, the preferences and the requesting user's row rule; and the SQL
// pieces every kind of table statement shares.

#include <httplib.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/hosted/rest_error.hpp"
#include "support/hosted/rest_headers.hpp"
#include "support/hosted/rest_query.hpp"
#include "support/hosted/row_rules.hpp"
#include "support/hosted/sql_fragment.hpp"
#include "support/hosted/table_schema.hpp"

namespace mirevast::testing::hosted {

struct TableRequest {
  TableSchema table;
  RestQuery query;
  Preferences prefer;
  std::optional<OwnerRule> owner;
  const httplib::Request& http;
  std::int64_t max_rows = 0;  // the service's cap on the rows of one read; 0: none
  bool sums_allowed = true;   // whether a read may add up a column ("col.sum()", "count()")
};

struct TableAnswer {
  int status = 200;
  std::optional<Json> rows;   // the body; nothing: an empty body
  std::string content_range;  // empty: no such header
};

// The columns of "select=" in their order, or every column of the table. A sum ("col.sum()",
// named "sum") or a count ("count()", named "count") adds up the rows of each group of the
// plain columns beside it, as the REST interface's aggregates do.
struct SelectedColumns {
  std::string sql;  // "a", "b"
  std::vector<ColumnKind> kinds;
  std::string group_by;  // " GROUP BY a" beside a sum or a count, else empty
  bool adds_up = false;
};
std::expected<SelectedColumns, RestError> selected_columns(const TableRequest& request);

// The filters of the query and the user's row rule.
std::expected<SqlFragment, RestError> where_sql(const TableRequest& request);

// The rows a statement answers; a refusal of the database becomes the service's error.
std::expected<Json, RestError> run_rows(sqlite3* db, const SqlFragment& sql,
                                        const std::vector<ColumnKind>& kinds);

// A column named by the request, quoted once it is found in the table.
std::expected<std::string, RestError> checked_column(const TableSchema& table,
                                                     const std::string& name);

}  // namespace mirevast::testing::hosted
