/*
 * Answers one table request and writes the outcome to the HTTP response. serve_table obtains a
 * connection, answer_table gathers schema, query, preferences and owner rule into a TableRequest,
 * and answer_method picks the read or write function for it. The checks run in that order, so an
 * unknown table answers 404 before a malformed query is noticed, and both come before the 405 for
 * a method. A failure at any step travels back as a RestError.
 */
#include "support/hosted/rest_routes.hpp"

#include "base/try.hpp"
#include "support/hosted/json_answer.hpp"
#include "support/hosted/query_string.hpp"
#include "support/hosted/table_read.hpp"
#include "support/hosted/table_write.hpp"

namespace mirevast::testing::hosted {

namespace {

std::expected<TableAnswer, RestError> answer_method(sqlite3* db, const TableRequest& request) {
  const std::string& method = request.http.method;
  if (method == "GET" || method == "HEAD") {
    return read_table(db, request);
  }
  if (method == "POST") {
    return insert_rows(db, request);
  }
  if (method == "PATCH") {
    return update_rows(db, request);
  }
  if (method == "DELETE") {
    return delete_rows(db, request);
  }
  return std::unexpected(RestError{405, "PGRST117", "Unsupported HTTP method: " + method, ""});
}

std::expected<TableAnswer, RestError> answer_table(sqlite3* db, const AuthenticatedUser& user,
                                                   const httplib::Request& http,
                                                   const TableService& service) {
  // "/rest/v1/goals" gives "goals". substr throws when the path is shorter than the prefix, so the
  // caller must route only paths under kRestPrefix here.
  const std::string name = http.path.substr(kRestPrefix.size());
  auto table = load_table_schema(db, name);
  if (!table) {
    return std::unexpected(RestError{
        404, "PGRST205", "Could not find the table 'public." + name + "' in the schema cache", ""});
  }
  MIREVAST_TRY(auto query, parse_rest_query(parse_query(http.target)));
  // The rule has to be worked out before the next statement moves the table away.
  auto owner = owner_rule(*table, user);
  const TableRequest request{
      std::move(*table), std::move(query),    read_preferences(http), std::move(owner), http,
      service.max_rows,  service.sums_allowed};
  return answer_method(db, request);
}

}  // namespace

void serve_table(MemoryDatabase& db, const AuthenticatedUser& user, const httplib::Request& request,
                 httplib::Response& response, const TableService& service) {
  // Schema lookup, parsing and the read or write all happen inside this one with_connection call;
  // the response is filled in afterwards.
  const auto answer = db.with_connection(
      [&](sqlite3* connection) { return answer_table(connection, user, request, service); });
  if (!answer) {
    answer_rest_error(response, answer.error());
    return;
  }
  // Without rows only the status is set, and no body is written here. Content-Range is sent in
  // either case when it is not empty.
  if (answer->rows) {
    answer_json(response, answer->status, *answer->rows);
  } else {
    response.status = answer->status;
  }
  if (!answer->content_range.empty()) {
    response.set_header("Content-Range", answer->content_range);
  }
}

}  // namespace mirevast::testing::hosted
