#pragma once
// Writing a JSON answer onto a response, with the content type every route of the service uses.

#include <httplib.h>

#include "base/json.hpp"

namespace mirevast::testing::hosted {

void answer_json(httplib::Response& response, int status, const Json& body);

}  // namespace mirevast::testing::hosted
