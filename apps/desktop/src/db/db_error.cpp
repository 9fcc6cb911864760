/*
 * Builds storage errors from SQLite's last failure on a connection and classifies errors by code
 * or message.
 */
#include "db/db_error.hpp"

namespace mirevast::db {

DbError engine_error(sqlite3* db) {
  return DbError{DbErrorKind::engine, sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

DbError row_not_found_error() {
  return DbError{DbErrorKind::row_not_found, SQLITE_DONE, "row not found"};
}

bool is_unique_violation(const DbError& error) {
  return error.kind == DbErrorKind::engine &&
         (error.code == SQLITE_CONSTRAINT_UNIQUE || error.code == SQLITE_CONSTRAINT_PRIMARYKEY);
}

bool names_full_disk(std::string_view message) {
  // Searches for SQLite's own text for SQLITE_FULL, so words around it do not matter.
  return message.find(sqlite3_errstr(SQLITE_FULL)) != std::string_view::npos;
}

}  // namespace mirevast::db
