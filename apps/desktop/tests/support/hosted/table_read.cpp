/*
 * Answers a read in one SELECT, preceded by a count when the exact total is asked for. The request
 * is first turned into checked SQL pieces, so an unknown column is refused before a statement
 * runs. Count and SELECT share the same WHERE, which makes the total comparable with the window,
 * and the window then decides the LIMIT, the OFFSET and the reported range.
 */
#include "support/hosted/table_read.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/try.hpp"

namespace mirevast::testing::hosted {

namespace {

// Row positions count from 0.
struct RowWindow {
  std::int64_t first = 0;
  std::optional<std::int64_t> count;  // nothing: every row from the first
};

// The query's limit/offset, the header's range and the service's cap all narrow the rows.
RowWindow row_window(const RestQuery& query, const std::optional<RowRange>& range,
                     std::int64_t max_rows) {
  // With offset 20, limit 10 and a range of 25-40, the window starts at max(20, 25) = 25 and ends
  // at min(29, 40) = 29, so it holds 5 rows; a cap of 3 would leave 3.
  RowWindow window{std::max(query.offset, range ? range->first : 0), std::nullopt};
  std::optional<std::int64_t> last;
  if (query.limit) {
    last = query.offset + *query.limit - 1;
  }
  if (range && range->last) {
    last = last ? std::min(*last, *range->last) : *range->last;
  }
  if (last) {
    // A limit of 0, or a range that starts after the limit's end, gives zero or less here. It is
    // held at 0 because SQLite takes a negative LIMIT as no limit at all.
    window.count = std::max<std::int64_t>(0, *last - window.first + 1);
  }
  if (max_rows > 0) {
    window.count = std::min(window.count.value_or(max_rows), max_rows);
  }
  return window;
}

std::expected<std::string, RestError> order_sql(const TableRequest& request) {
  std::string sql;
  for (const auto& term : request.query.order) {
    MIREVAST_TRY(const auto column, checked_column(request.table, term.column));
    // Postgres counts nulls as larger than any value; SQLite counts them as smaller.
    const bool nulls_first = term.nulls_first.value_or(term.descending);
    sql += (sql.empty() ? " ORDER BY " : ", ") + column + (term.descending ? " DESC" : " ASC") +
           (nulls_first ? " NULLS FIRST" : " NULLS LAST");
  }
  return sql;
}

std::expected<std::int64_t, RestError> count_rows(sqlite3* db, const TableRequest& request,
                                                  const SqlFragment& where) {
  const SqlFragment sql =
      SqlFragment{"SELECT count(*) AS total FROM " + quote_name(request.table.name), {}}.add(where);
  MIREVAST_TRY(const auto rows, run_rows(db, sql, {ColumnKind::plain}));
  // An aggregate without GROUP BY gives exactly one row, even over no rows, so at(0) exists.
  return rows.at(0).at("total").get<std::int64_t>();
}

std::string content_range(std::int64_t first, std::size_t rows,
                          const std::optional<std::int64_t>& total) {
  const std::string counted = total ? std::to_string(*total) : "*";
  if (rows == 0) {
    return "*/" + counted;
  }
  return std::to_string(first) + "-" + std::to_string(first + static_cast<std::int64_t>(rows) - 1) +
         "/" + counted;
}

TableAnswer range_not_satisfiable(std::int64_t first, std::int64_t total) {
  RestError error{416, "PGRST103", "Requested range not satisfiable",
                  "An offset of " + std::to_string(first) + " was requested, but there are only " +
                      std::to_string(total) + " rows."};
  return {416, rest_error_body(error), "*/" + std::to_string(total)};
}

}  // namespace

std::expected<TableAnswer, RestError> read_table(sqlite3* db, const TableRequest& request) {
  MIREVAST_TRY(const auto columns, selected_columns(request));
  MIREVAST_TRY(const auto where, where_sql(request));
  MIREVAST_TRY(const auto order, order_sql(request));
  const RowWindow window = row_window(request.query, read_range(request.http), request.max_rows);
  std::optional<std::int64_t> total;
  if (request.prefer.count_exact) {
    MIREVAST_TRY(total, count_rows(db, request, where));
    // A start equal to the total is still answered, with no rows; only one beyond it is refused.
    // Of 5 rows, offset 5 passes and offset 6 gets 416.
    if (window.first > *total) {
      return range_not_satisfiable(window.first, *total);
    }
  }
  SqlFragment select{"SELECT " + columns.sql + " FROM " + quote_name(request.table.name), {}};
  // SQLite accepts OFFSET only after a LIMIT, so one is always written, with -1 standing for no
  // limit.
  select.add(where).add(columns.group_by).add(order).add(" LIMIT ").bind(window.count.value_or(-1));
  select.add(" OFFSET ").bind(window.first);
  MIREVAST_TRY(auto rows, run_rows(db, select, columns.kinds));
  // Taken before the rows are moved into the answer.
  const std::size_t count = rows.size();
  const bool partial = total && static_cast<std::int64_t>(count) < *total;
  return TableAnswer{partial ? 206 : 200, std::move(rows),
                     content_range(window.first, count, total)};
}

}  // namespace mirevast::testing::hosted
