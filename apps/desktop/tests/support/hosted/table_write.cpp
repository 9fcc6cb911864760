/*
 * Carries out inserts, updates and deletes for a request, each as parameterised statements in one
 * transaction. They share a course: refuse read-only tables, check the body and the ownership of
 * the rows, build the SQL, run it and choose the status by whether rows are to be returned. Checks
 * that need no database come before the transaction, so a request refused by them has written
 * nothing. The table's own constraints, and the owner of a row met by a merge, are left to the
 * statement itself.
 */
#include "support/hosted/table_write.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"

namespace mirevast::testing::hosted {

namespace {

// A single object becomes a list of one row. Text that is not JSON parses, without an exception,
// to a discarded value, which is neither object nor array and so ends in the same refusal as a
// wrong shape. An empty array passes and gives no rows.
std::expected<std::vector<Json>, RestError> body_rows(const std::string& body) {
  Json parsed = Json::parse(body, nullptr, false);
  if (parsed.is_object()) {
    return std::vector<Json>{std::move(parsed)};
  }
  if (!parsed.is_array() || !std::ranges::all_of(parsed, &Json::is_object)) {
    return std::unexpected(invalid_json_body());
  }
  return std::vector<Json>(parsed.begin(), parsed.end());
}

// An update describes one set of changes, so an array is refused here even if it holds a single
// object.
std::expected<Json, RestError> body_object(const std::string& body) {
  Json parsed = Json::parse(body, nullptr, false);
  if (!parsed.is_object()) {
    return std::unexpected(invalid_json_body());
  }
  return parsed;
}

// The object's members that are columns of the table; any other member refuses the write.
std::expected<std::vector<std::string>, RestError> written_columns(const TableSchema& table,
                                                                   const Json& object) {
  std::vector<std::string> columns;
  for (const auto& [name, value] : object.items()) {
    if (table.find(name) == nullptr) {
      return std::unexpected(RestError{
          400, "PGRST204",
          "Could not find the '" + name + "' column of '" + table.name + "' in the schema cache",
          ""});
    }
    columns.push_back(name);
  }
  return columns;
}

// Called first by each write, so a read-only table is refused before the body is looked at.
std::expected<void, RestError> writable(const TableRequest& request) {
  if (is_read_only_table(request.table.name)) {
    return std::unexpected(permission_denied(request.table.name));
  }
  return {};
}

// ' RETURNING "a", "b"' when the rows are to be answered.
std::expected<SelectedColumns, RestError> returned_columns(const TableRequest& request) {
  if (!request.prefer.return_representation) {
    // Empty text and no kinds: the statement gets no RETURNING clause and no rows are expected
    // from it.
    return SelectedColumns{};
  }
  MIREVAST_TRY(auto columns, selected_columns(request));
  // SQLite does not take aggregates in RETURNING, so they are refused here instead of failing in
  // the database.
  if (columns.adds_up) {
    return std::unexpected(filter_refusal("a write answers its rows, not their sums"));
  }
  columns.sql = " RETURNING " + columns.sql;
  return columns;
}

// Every statement in one transaction; the rows they return, in order.
std::expected<Json, RestError> run_in_transaction(sqlite3* db,
                                                  const std::vector<SqlFragment>& statements,
                                                  const std::vector<ColumnKind>& kinds) {
  // Starts as an array so that a write which touches no rows answers [] and not null.
  Json written = Json::array();
  const auto done = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    // Each statement's rows are read to the end before the next one is prepared. The first failure
    // leaves the lambda with its error, and the caller then gets that refusal instead of the rows
    // gathered so far.
    for (const auto& sql : statements) {
      MIREVAST_TRY(auto statement, prepare_bound(db, sql));
      MIREVAST_TRY(auto rows, read_rows(statement, kinds));
      written.insert(written.end(), rows.begin(), rows.end());
    }
    return {};
  });
  if (!done) {
    return std::unexpected(database_refusal(done.error()));
  }
  return written;
}

TableAnswer written_answer(const TableRequest& request, int status_with_rows,
                           int status_without_rows, Json rows) {
  // Rows that were not asked for are left out altogether, which gives an empty body and not an
  // empty array.
  if (request.prefer.return_representation) {
    return {status_with_rows, std::move(rows), ""};
  }
  return {status_without_rows, std::nullopt, ""};
}

// ' ON CONFLICT ("k") DO UPDATE SET …' for a merging insert. The existing row must be the
// user's too: the statement fails rather than pass over it quietly.
std::expected<SqlFragment, RestError> merge_clause(const TableRequest& request,
                                                   const std::vector<std::string>& columns) {
  if (!request.prefer.merge_duplicates) {
    return SqlFragment{};
  }
  // Columns named by the request win over the primary key. With neither there is nothing to detect
  // a duplicate by, and the insert is refused.
  const auto targets =
      request.query.on_conflict.empty() ? request.table.primary_key() : request.query.on_conflict;
  if (targets.empty()) {
    return std::unexpected(RestError{400, "42P10",
                                     "there is no unique or exclusion constraint matching the "
                                     "ON CONFLICT specification",
                                     ""});
  }
  SqlFragment sql{" ON CONFLICT (", {}};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    MIREVAST_TRY(const auto target, checked_column(request.table, targets[i]));
    sql.add(i == 0 ? "" : ", ").add(target);
  }
  sql.add(") DO UPDATE SET ");
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string column = quote_name(columns[i]);
    // "excluded" is the row that the insert tried to add, so the existing row takes over its new
    // values.
    sql.add(i == 0 ? "" : ", ").add(column + " = excluded." + column);
  }
  // For a row that meets the owner rule the OR is already true. For another user's row its right
  // side calls the function that raises an error; with the owner rule alone, SQLite would skip the
  // update and report success.
  return sql.add(" WHERE ")
      .add(owned_rows_sql(request.owner))
      .add(" OR hosted_refuse_row(")
      .bind(request.table.name)
      .add(")");
}

SqlFragment insert_statement(const TableRequest& request, const std::vector<std::string>& columns,
                             const Json& row, const SqlFragment& merge,
                             const SelectedColumns& returned) {
  SqlFragment sql{"INSERT INTO " + quote_name(request.table.name), {}};
  // SQL has no INSERT with an empty column list, so a row without members takes this form and gets
  // the columns' defaults.
  if (columns.empty()) {
    sql.add(" DEFAULT VALUES");
  } else {
    std::vector<SqlValue> values;
    std::string names;
    for (const auto& column : columns) {
      names += (names.empty() ? "" : ", ") + quote_name(column);
      // All rows use the first row's columns. After {"a": 1, "b": 2}, a row {"a": 3} writes 3 and
      // an explicit NULL for b, not b's default.
      values.push_back(body_value(row.contains(column) ? row[column] : Json(nullptr)));
    }
    sql.add(" (" + names + ") VALUES ").bind_list(values);
  }
  // SQL wants the conflict clause before RETURNING, and the merge's parameters have to follow the
  // row's values.
  return sql.add(merge).add(returned.sql);
}

}  // namespace

std::expected<TableAnswer, RestError> insert_rows(sqlite3* db, const TableRequest& request) {
  MIREVAST_TRY(writable(request));
  MIREVAST_TRY(const auto rows, body_rows(request.http.body));
  // An empty array succeeds without a statement. Returning here also protects rows.front() below,
  // which needs at least one row.
  if (rows.empty()) {
    return written_answer(request, 201, 201, Json::array());
  }
  MIREVAST_TRY(const auto columns, written_columns(request.table, rows.front()));
  // All rows are checked before a statement is built, so one foreign row refuses the whole body.
  for (const auto& row : rows) {
    if (!new_row_is_owned(row, request.owner)) {
      return std::unexpected(row_policy_refusal(request.table.name));
    }
  }
  // The clause names the same columns for each row, so it is built once and copied into each
  // statement.
  MIREVAST_TRY(const auto merge, merge_clause(request, columns));
  MIREVAST_TRY(const auto returned, returned_columns(request));
  std::vector<SqlFragment> statements;
  for (const auto& row : rows) {
    statements.push_back(insert_statement(request, columns, row, merge, returned));
  }
  MIREVAST_TRY(auto written, run_in_transaction(db, statements, returned.kinds));
  return written_answer(request, 201, 201, std::move(written));
}

std::expected<TableAnswer, RestError> update_rows(sqlite3* db, const TableRequest& request) {
  MIREVAST_TRY(writable(request));
  MIREVAST_TRY(const auto changes, body_object(request.http.body));
  MIREVAST_TRY(const auto columns, written_columns(request.table, changes));
  // Comes before the return for an empty change, and keeps an update from handing a row to another
  // owner.
  if (!change_keeps_owner(changes, request.owner)) {
    return std::unexpected(row_policy_refusal(request.table.name));
  }
  // An empty object leaves nothing for SET, which SQL does not allow to be empty, so it succeeds
  // without touching a row.
  if (columns.empty()) {
    return written_answer(request, 200, 204, Json::array());
  }
  MIREVAST_TRY(const auto where, where_sql(request));
  MIREVAST_TRY(const auto returned, returned_columns(request));
  SqlFragment sql{"UPDATE " + quote_name(request.table.name) + " SET ", {}};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql.add(i == 0 ? "" : ", ")
        .add(quote_name(columns[i]) + " = ")
        .bind(body_value(changes[columns[i]]));
  }
  // The WHERE goes in after the SET list, which keeps its parameters behind the new values.
  sql.add(where).add(returned.sql);
  MIREVAST_TRY(auto written, run_in_transaction(db, {sql}, returned.kinds));
  return written_answer(request, 200, 204, std::move(written));
}

std::expected<TableAnswer, RestError> delete_rows(sqlite3* db, const TableRequest& request) {
  MIREVAST_TRY(writable(request));
  // The condition includes the owner rule, so another user's rows are passed over, not refused.
  // Matching nothing is still a success: 204, or 200 with an empty array when rows were asked for.
  MIREVAST_TRY(const auto where, where_sql(request));
  MIREVAST_TRY(const auto returned, returned_columns(request));
  const SqlFragment sql =
      SqlFragment{"DELETE FROM " + quote_name(request.table.name), {}}.add(where).add(returned.sql);
  MIREVAST_TRY(auto written, run_in_transaction(db, {sql}, returned.kinds));
  return written_answer(request, 200, 204, std::move(written));
}

}  // namespace mirevast::testing::hosted
