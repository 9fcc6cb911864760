/*
 * Serialises a JSON value into a response together with its status and content type.
 */
#include "support/hosted/json_answer.hpp"

namespace mirevast::testing::hosted {

void answer_json(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json; charset=utf-8");
}

}  // namespace mirevast::testing::hosted
