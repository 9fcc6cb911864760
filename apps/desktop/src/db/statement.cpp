/*
 * Wraps one SQLite statement through its cycle: prepare, bind, step, read columns, and reset
 * before the next run. The bind calls return the statement so that they chain, and hand their
 * result codes to keep_bind_result; step looks there before it runs anything. Column reads hold
 * only for the row of a step that returned true.
 */
#include "db/statement.hpp"

#include "base/try.hpp"

#include <utility>

namespace mirevast::db {

std::expected<Statement, DbError> Statement::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The length is passed, so the text needs no terminator. Only its first statement is compiled;
  // several need execute_script.
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    return std::unexpected(engine_error(db));
  }
  return Statement(db, stmt);
}

// The moved-from statement keeps a null handle, which sqlite3_finalize accepts, so the real one is
// finalized once.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      bind_error_(std::move(other.bind_error_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Without this test a self-move would finalize the handle and then go on using it.
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
    bind_error_ = std::move(other.bind_error_);
  }
  return *this;
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

void Statement::keep_bind_result(int rc) {
  // The first failure is kept, and read at once, since a later call on the connection may replace
  // its error.
  if (rc != SQLITE_OK && !bind_error_) {
    bind_error_ = engine_error(db_);
  }
}

Statement& Statement::bind_text(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the viewed text may end before the statement
  // runs.
  keep_bind_result(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                     SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bind_int64(int index, std::int64_t value) {
  keep_bind_result(sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::bind_double(int index, double value) {
  keep_bind_result(sqlite3_bind_double(stmt_, index, value));
  return *this;
}

Statement& Statement::bind_blob(int index, std::span<const unsigned char> value) {
  keep_bind_result(sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()),
                                     SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bind_optional_text(int index, const std::optional<std::string_view>& value) {
  if (!value) {
    keep_bind_result(sqlite3_bind_null(stmt_, index));
    return *this;
  }
  return bind_text(index, *value);
}

Statement& Statement::bind_optional_int64(int index, const std::optional<std::int64_t>& value) {
  if (!value) {
    keep_bind_result(sqlite3_bind_null(stmt_, index));
    return *this;
  }
  return bind_int64(index, *value);
}

Statement& Statement::bind_optional_double(int index, const std::optional<double>& value) {
  if (!value) {
    keep_bind_result(sqlite3_bind_null(stmt_, index));
    return *this;
  }
  return bind_double(index, *value);
}

std::expected<bool, DbError> Statement::step() {
  // Stops a statement from running with a parameter that failed to bind; the error comes back on
  // each step until reset.
  if (bind_error_) {
    return std::unexpected(*bind_error_);
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    return true;
  }
  if (rc == SQLITE_DONE) {
    return false;
  }
  return std::unexpected(engine_error(db_));
}

std::expected<void, DbError> Statement::run() {
  for (;;) {
    MIREVAST_TRY(auto row, step());
    if (!row) {
      return {};
    }
  }
}

Statement& Statement::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bindings, so without this a parameter left unbound would carry the
  // last run's value.
  sqlite3_clear_bindings(stmt_);
  bind_error_.reset();
  return *this;
}

int Statement::parameter_count() const {
  return sqlite3_bind_parameter_count(stmt_);
}

std::int64_t Statement::column_int64(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string Statement::column_text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  // Asked after sqlite3_column_text, which may convert the value: the size is then that of the
  // UTF-8 text.
  const int size = sqlite3_column_bytes(stmt_, column);
  if (text == nullptr) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::vector<unsigned char> Statement::column_blob(int column) const {
  const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  if (data == nullptr) {
    return {};
  }
  return std::vector<unsigned char>(data, data + size);
}

std::optional<std::int64_t> Statement::column_optional_int64(int column) const {
  // NULL has to be told apart here, as column_int64 would read it as 0.
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) {
    return std::nullopt;
  }
  return column_int64(column);
}

std::optional<std::string> Statement::column_optional_text(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) {
    return std::nullopt;
  }
  return column_text(column);
}

std::expected<void, DbError> execute_script(sqlite3* db, std::string_view sql) {
  // sqlite3_exec wants a terminated text.
  const std::string script(sql);
  // Statements before the failing one keep their effect unless a transaction around them is rolled
  // back.
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return std::unexpected(engine_error(db));
  }
  return {};
}

}  // namespace mirevast::db
