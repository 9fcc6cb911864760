#pragma once
// Values between JSON and the database as the REST interface shows them. SQLite knows no
// booleans and no JSON, so a column's declared type says how to show it: a type naming BOOL
// answers true/false, JSON or JSONB answers the stored JSON; every other value shows as
// stored (integers, reals, texts, null).

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/statement.hpp"
#include "support/hosted/sql_fragment.hpp"

namespace mirevast::testing::hosted {

enum class ColumnKind { plain, boolean, json };

ColumnKind column_kind(std::string_view declared_type);

// A value of a request body: booleans as 1/0, objects and arrays as their JSON text.
SqlValue body_value(const Json& value);

// A value written in a query string: "true" and "false" on a boolean column as 1/0, else the
// text, which the column's affinity converts where it compares.
SqlValue query_value(const std::string& text, ColumnKind kind);

// Every remaining row of the statement as a JSON array of objects, members in column order.
std::expected<Json, db::DbError> read_rows(db::Statement& statement,
                                           const std::vector<ColumnKind>& kinds);

}  // namespace mirevast::testing::hosted
