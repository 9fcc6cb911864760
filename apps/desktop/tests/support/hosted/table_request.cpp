/*
 * Turns a checked request into the SQL pieces that reads and writes put together, and runs the
 * finished statement. Names from the request are looked up in the table's schema before they are
 * quoted into the text. Database errors leave as the same error type as refused requests, so
 * callers can pass either on unchanged.
 */
#include "support/hosted/table_request.hpp"

#include "base/try.hpp"
#include "support/hosted/filter_sql.hpp"

namespace mirevast::testing::hosted {

std::expected<std::string, RestError> checked_column(const TableSchema& table,
                                                     const std::string& name) {
  if (table.find(name) == nullptr) {
    return std::unexpected(unknown_column(table.name, name));
  }
  return quote_name(name);
}

namespace {

// "amount_cents.sum()" as `sum("amount_cents") AS "sum"`, "count()" as `count(*) AS "count"`.
std::expected<std::string, RestError> sum_sql(const TableRequest& request,
                                              const std::string& item) {
  if (!request.sums_allowed) {
    return std::unexpected(
        RestError{400, "PGRST123", "Use of aggregate functions is not allowed", ""});
  }
  if (item == "count()") {
    return std::string("count(*) AS \"count\"");
  }
  constexpr std::string_view kSum = ".sum()";
  if (!item.ends_with(kSum)) {
    return std::unexpected(filter_refusal("only sum() and count() add up here"));
  }
  // The suffix is cut off before the lookup: "amount_cents.sum()" less its last six characters is
  // "amount_cents".
  MIREVAST_TRY(const auto column,
               checked_column(request.table, item.substr(0, item.size() - kSum.size())));
  return "sum(" + column + ") AS \"sum\"";
}

}  // namespace

std::expected<SelectedColumns, RestError> selected_columns(const TableRequest& request) {
  SelectedColumns selected;
  // Text and kinds grow together, so the kind at position i describes the i-th result column. An
  // empty kinds list also means that no comma is needed yet.
  const auto add = [&](const ColumnInfo& column) {
    selected.sql += (selected.kinds.empty() ? "" : ", ") + quote_name(column.name);
    selected.kinds.push_back(column.kind);
  };
  if (request.query.select.empty()) {
    for (const auto& column : request.table.columns) {
      add(column);
    }
    return selected;
  }
  std::string plain;
  for (const auto& name : request.query.select) {
    // The closing "()" marks an aggregate; other items must be columns of the table.
    if (name.ends_with("()")) {
      MIREVAST_TRY(const std::string sum, sum_sql(request, name));
      selected.sql += (selected.kinds.empty() ? "" : ", ") + sum;
      selected.kinds.push_back(ColumnKind::plain);
      selected.adds_up = true;
      continue;
    }
    const ColumnInfo* column = request.table.find(name);
    if (column == nullptr) {
      return std::unexpected(unknown_column(request.table.name, name));
    }
    add(*column);
    plain += (plain.empty() ? "" : ", ") + quote_name(column->name);
  }
  // "category" beside "amount_cents.sum()" gives GROUP BY "category", one sum for each category. A
  // sum alone needs no clause and adds up all matching rows, while plain columns alone must not
  // get one, as it would merge equal rows.
  if (selected.adds_up && !plain.empty()) {
    selected.group_by = " GROUP BY " + plain;
  }
  return selected;
}

std::expected<SqlFragment, RestError> where_sql(const TableRequest& request) {
  MIREVAST_TRY(auto filters, filters_sql(request.query.filters, request.table));
  // Both parts are joined by AND, so each has to be a complete condition even when there is no
  // filter or no owner. The filters' parameters come before the owner's, as in the text.
  return SqlFragment{" WHERE ", {}}.add(filters).add(" AND ").add(owned_rows_sql(request.owner));
}

// The kinds must stand in the order of the statement's result columns. A failure while preparing
// and one while reading rows are both translated.
std::expected<Json, RestError> run_rows(sqlite3* db, const SqlFragment& sql,
                                        const std::vector<ColumnKind>& kinds) {
  auto statement = prepare_bound(db, sql);
  if (!statement) {
    return std::unexpected(database_refusal(statement.error()));
  }
  auto rows = read_rows(*statement, kinds);
  if (!rows) {
    return std::unexpected(database_refusal(rows.error()));
  }
  return *rows;
}

}  // namespace mirevast::testing::hosted
