#pragma once
// A prepared statement that finalizes itself, and a way to run a script of several
// statements. Binding errors are kept and reported by the next step, so that a caller can
// bind a row of values and check once.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::db {

class Statement {
 public:
  static std::expected<Statement, DbError> prepare(sqlite3* db, std::string_view sql);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters count from 1, as in SQL.
  Statement& bind_text(int index, std::string_view value);
  Statement& bind_int64(int index, std::int64_t value);
  Statement& bind_double(int index, double value);
  Statement& bind_blob(int index, std::span<const unsigned char> value);
  Statement& bind_optional_text(int index, const std::optional<std::string_view>& value);
  Statement& bind_optional_int64(int index, const std::optional<std::int64_t>& value);
  Statement& bind_optional_double(int index, const std::optional<double>& value);

  // True while a row is available, false once the statement is done.
  std::expected<bool, DbError> step();
  // Steps to the end; for statements whose rows, if any, do not matter.
  std::expected<void, DbError> run();
  // Ready to run again with new values, as prepared: the bindings and a kept binding error are
  // cleared; a statement run many times is prepared once.
  Statement& reset();

  int parameter_count() const;
  // For readers of whole rows (db/row_json.hpp); the statement keeps owning it.
  sqlite3_stmt* handle() const { return stmt_; }
  std::int64_t column_int64(int column) const;
  std::string column_text(int column) const;
  std::vector<unsigned char> column_blob(int column) const;
  std::optional<std::int64_t> column_optional_int64(int column) const;
  std::optional<std::string> column_optional_text(int column) const;

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  void keep_bind_result(int rc);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::optional<DbError> bind_error_;
};

// Runs every statement of the text in order; stops at the first failure.
std::expected<void, DbError> execute_script(sqlite3* db, std::string_view sql);

}  // namespace mirevast::db
