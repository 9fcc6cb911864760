#pragma once
// The one client of the hosted administration function "mirevast-admin": one named action with
// its parameter object, POSTed under the functions address on behalf of the signed-in user, and
// the function's answer as one JSON value. One request per call, no retry, nothing logged (the
// action runner logs failures).

#include <expected>
#include <string_view>

#include "base/json.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/admin/admin_error.hpp"
#include "net/http_client.hpp"

namespace mirevast::admin {

// Every one of the project address, the publishable key and the functions address must be
// non-blank, or nothing is sent. Status 200 answers the parsed body, whatever its form; any
// other status is judged by map_admin_status.
std::expected<Json, AdminError> call_admin_function(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view action,
    const Json& parameters, const net::HttpClient& client = net::general_http_client());

// A non-200 answer: the body's text "reason" when it has one (else the whole body) under the
// case its status stands for.
AdminError map_admin_status(int status, std::string_view body);

}  // namespace mirevast::admin
