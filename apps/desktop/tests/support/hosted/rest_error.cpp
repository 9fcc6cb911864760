/*
 * Turns refusals into REST error answers: small builders fill in status, code and message, and one
 * function renders them as JSON. Database errors are translated from SQLite's result codes to
 * Postgres's.
 */
#include "support/hosted/rest_error.hpp"

#include <sqlite3.h>

#include "support/hosted/json_answer.hpp"

namespace mirevast::testing::hosted {

Json rest_error_body(const RestError& error) {
  return Json{{"code", error.code},
              {"message", error.message},
              {"details", error.details.empty() ? Json(nullptr) : Json(error.details)},
              {"hint", nullptr}};
}

void answer_rest_error(httplib::Response& response, const RestError& error) {
  answer_json(response, error.status, rest_error_body(error));
}

RestError database_refusal(const db::DbError& error) {
  // The cases are SQLite's extended codes, so the error must carry one; a plain SQLITE_CONSTRAINT
  // would fall to the default. For constraints the message is worded like Postgres's and SQLite's
  // own text goes into the details.
  switch (error.code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    // SQLite tells a primary key from other unique columns, but both share one Postgres code.
    case SQLITE_CONSTRAINT_UNIQUE:
      return {409, "23505", "duplicate key value violates unique constraint", error.message};
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return {409, "23503", "insert or update violates foreign key constraint", error.message};
    case SQLITE_CONSTRAINT_NOTNULL:
      return {400, "23502", "null value violates not-null constraint", error.message};
    case SQLITE_CONSTRAINT_CHECK:
      return {400, "23514", "new row violates check constraint", error.message};
    // SQLite gives this code when an authorizer forbids a statement.
    case SQLITE_AUTH:
      return {403, "42501", error.message, ""};
    default:
      return {400, "XX000", error.message, ""};
  }
}

// Status and code equal those of permission_denied, so only the message tells the two apart.
RestError row_policy_refusal(const std::string& table) {
  return {403, "42501", "new row violates row-level security policy for table \"" + table + "\"",
          ""};
}

RestError permission_denied(const std::string& table) {
  return {403, "42501", "permission denied for table " + table, ""};
}

RestError invalid_json_body() {
  return {400, "PGRST102", "Empty or invalid json", ""};
}

RestError filter_refusal(const std::string& why) {
  return {400, "PGRST100", "failed to parse filter (" + why + ")", ""};
}

RestError unknown_column(const std::string& table, const std::string& column) {
  return {400, "42703", "column " + table + "." + column + " does not exist", ""};
}

}  // namespace mirevast::testing::hosted
