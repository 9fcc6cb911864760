/*
 * Quotes identifiers and runs statements, turning SQLite failures into errors whose message has
 * passed through redact_key_text.
 */
#include "db/cipher/sql_text.hpp"

#include "db/cipher/redact.hpp"

namespace mirevast::db::cipher {
namespace {

Error error_of(sqlite3* db, int rc) {
  return Error{rc, redact_key_text(sqlite3_errmsg(db))};
}

}  // namespace

std::string quote_identifier(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    quoted += c;
    // The name a"b becomes "a""b".
    if (c == '"')
      quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::expected<void, Error> execute(sqlite3* db, const std::string& sql) {
  // sqlite3_exec stops at the first statement that fails, so later ones do not run.
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    return std::unexpected(error_of(db, rc));
  return {};
}

std::expected<void, Error> execute_with_text(sqlite3* db, const std::string& sql,
                                             std::string_view text) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_bind_text(statement, 1, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
  }
  // Rows are discarded. A failed prepare or bind skips the loop and keeps its code for the check
  // below.
  while (rc == SQLITE_OK || rc == SQLITE_ROW)
    rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    // The message is read before the finalize, because a later call on the connection may replace
    // it.
    Error error = error_of(db, rc);
    sqlite3_finalize(statement);
    return std::unexpected(std::move(error));
  }
  sqlite3_finalize(statement);
  return {};
}

}  // namespace mirevast::db::cipher
