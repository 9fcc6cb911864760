/*
 * Converts values between JSON and SQLite in both directions. On the way out, read_rows steps a
 * statement and shapes each value by its column's ColumnKind, which column_kind derives from the
 * declared type. On the way in, body_value and query_value make the values to be used in SQL.
 */
#include "support/hosted/row_values.hpp"

#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "db/row_json.hpp"

namespace mirevast::testing::hosted {

namespace {

Json shown_value(nlohmann::json stored, ColumnKind kind) {
  // Any integer but 0 shows as true. A null or a text in a boolean column falls through and shows
  // as stored.
  if (kind == ColumnKind::boolean && stored.is_number_integer()) {
    return stored.get<std::int64_t>() != 0;
  }
  if (kind == ColumnKind::json && stored.is_string()) {
    // Parsing runs without exceptions: the text {"a":1} becomes an object, while the broken text
    // {"a" gives a discarded value and is shown as a plain string.
    Json parsed = Json::parse(stored.get<std::string>(), nullptr, false);
    return parsed.is_discarded() ? Json(stored) : parsed;
  }
  return Json(stored);
}

Json row_object(const db::Statement& statement, const std::vector<ColumnKind>& kinds) {
  // The engine's reader gives members in name order; the answer keeps the column order.
  nlohmann::json stored = db::row_to_json(statement);
  Json object = Json::object();
  for (int column = 0; column < sqlite3_column_count(statement.handle()); ++column) {
    const std::string name = sqlite3_column_name(statement.handle(), column);
    // Kinds go by position in the result, so they must be listed in the order of the selected
    // columns; columns past the end count as plain. The values are looked up by name, so result
    // columns need distinct names.
    const auto kind =
        static_cast<std::size_t>(column) < kinds.size() ? kinds[column] : ColumnKind::plain;
    object[name] = shown_value(stored[name], kind);
  }
  return object;
}

}  // namespace

ColumnKind column_kind(std::string_view declared_type) {
  const std::string type = base::to_lower(declared_type);
  if (type.find("bool") != std::string::npos) {
    return ColumnKind::boolean;
  }
  // JSON types must match whole, unlike the boolean test above: "BOOLEAN" is boolean, but
  // "json_text" is plain.
  if (type == "json" || type == "jsonb") {
    return ColumnKind::json;
  }
  return ColumnKind::plain;
}

SqlValue body_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return nullptr;
    case Json::value_t::boolean:
      return std::int64_t{value.get<bool>() ? 1 : 0};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return value.get<std::int64_t>();
    case Json::value_t::number_float:
      return value.get<double>();
    case Json::value_t::string:
      return value.get<std::string>();
    default:
      return value.dump();
  }
}

SqlValue query_value(const std::string& text, ColumnKind kind) {
  if (kind == ColumnKind::boolean && (text == "true" || text == "false")) {
    return std::int64_t{text == "true" ? 1 : 0};
  }
  return text;
}

std::expected<Json, db::DbError> read_rows(db::Statement& statement,
                                           const std::vector<ColumnKind>& kinds) {
  Json rows = Json::array();
  while (true) {
    // An error partway through returns at once and drops the rows collected so far.
    MIREVAST_TRY(const bool has_row, statement.step());
    if (!has_row) {
      return rows;
    }
    rows.push_back(row_object(statement, kinds));
  }
}

}  // namespace mirevast::testing::hosted
