#pragma once
// A refused request of the REST routes, answered as the REST interface does: a status and
// the error object {"code","message","details","hint"}, with Postgres's error codes where the
// database refused.

#include <httplib.h>

#include <string>

#include "base/json.hpp"
#include "db/db_error.hpp"

namespace mirevast::testing::hosted {

struct RestError {
  int status = 400;
  std::string code;
  std::string message;
  std::string details;  // empty: null
};

Json rest_error_body(const RestError& error);
void answer_rest_error(httplib::Response& response, const RestError& error);

// What the database said, as the status and code the real service gives for it.
RestError database_refusal(const db::DbError& error);
// A written row that would belong to someone else, or a write the rules do not allow.
RestError row_policy_refusal(const std::string& table);
RestError permission_denied(const std::string& table);
RestError invalid_json_body();
RestError filter_refusal(const std::string& why);
RestError unknown_column(const std::string& table, const std::string& column);

}  // namespace mirevast::testing::hosted
