#pragma once
// The routes that call a test's handler: "POST /rest/v1/rpc/<name>" (a signed-in user, a JSON
// object of arguments; 404 PGRST202 for a name nobody registered) and "/functions/v1/<name>…"
// with any method and any further path (the first segment names the function; whether a
// bearer token is required is the function's registration).

#include <httplib.h>

#include <string_view>

#include "support/hosted/bearer_identity.hpp"
#include "support/hosted/handler_table.hpp"

namespace mirevast::testing::hosted {

inline constexpr std::string_view kRpcPrefix = "/rest/v1/rpc/";
inline constexpr std::string_view kFunctionsPrefix = "/functions/v1/";

void serve_rpc(const HandlerTable& handlers, const AuthenticatedUser& user,
               const httplib::Request& request, httplib::Response& response);

void serve_function(const HandlerTable& handlers, const Identities& identities,
                    const httplib::Request& request, httplib::Response& response);

}  // namespace mirevast::testing::hosted
