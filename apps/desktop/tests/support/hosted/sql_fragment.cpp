/*
 * Builds SQL text and its parameters side by side and turns the pair into a bound statement. The
 * n-th "?" in the text belongs to the n-th entry of params, so pieces must be appended in the
 * order in which they stand in the statement.
 */
#include "support/hosted/sql_fragment.hpp"

#include "base/try.hpp"

namespace mirevast::testing::hosted {

namespace {

void bind_value(db::Statement& statement, int index, const SqlValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    statement.bind_text(index, *text);
  } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
    statement.bind_int64(index, *integer);
  } else if (const auto* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement.handle(), index, *real);
  } else {
    // The alternative left over is null.
    statement.bind_optional_text(index, std::nullopt);
  }
}

}  // namespace

SqlFragment& SqlFragment::add(const SqlFragment& other) {
  sql += other.sql;
  params.insert(params.end(), other.params.begin(), other.params.end());
  return *this;
}

SqlFragment& SqlFragment::bind(SqlValue value) {
  sql += '?';
  params.push_back(std::move(value));
  return *this;
}

SqlFragment& SqlFragment::bind_list(const std::vector<SqlValue>& values) {
  sql += '(';
  // Three values give "(?, ?, ?)", none gives "()".
  for (std::size_t i = 0; i < values.size(); ++i) {
    add(i == 0 ? "" : ", ").bind(values[i]);
  }
  sql += ')';
  return *this;
}

std::string quote_name(std::string_view name) {
  std::string quoted = "\"";
  // An inner quote is doubled so that it cannot end the name: a"b becomes "a""b".
  for (const char c : name) {
    quoted += c;
    if (c == '"') {
      quoted += '"';
    }
  }
  return quoted + '"';
}

std::expected<db::Statement, db::DbError> prepare_bound(sqlite3* db, const SqlFragment& fragment) {
  MIREVAST_TRY(auto statement, db::Statement::prepare(db, fragment.sql));
  for (std::size_t i = 0; i < fragment.params.size(); ++i) {
    // SQLite numbers parameters from 1, the vector from 0.
    bind_value(statement, static_cast<int>(i + 1), fragment.params[i]);
  }
  return statement;
}

}  // namespace mirevast::testing::hosted
