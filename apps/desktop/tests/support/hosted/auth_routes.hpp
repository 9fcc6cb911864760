#pragma once
// "/auth/v1/…", the authentication service: POST token?grant_type=password|refresh_token,
// signup, recover and logout. These routes need the publishable key but no bearer token,
// except logout, which ends the sessions of the token it carries (all of the account's unless
// "scope=local").

#include <httplib.h>

#include <string_view>

#include "support/hosted/auth_store.hpp"
#include "support/hosted/memory_database.hpp"

namespace mirevast::testing::hosted {

inline constexpr std::string_view kAuthPrefix = "/auth/v1/";

void serve_auth(AuthStore& auth, MemoryDatabase& db, const httplib::Request& request,
                httplib::Response& response);

}  // namespace mirevast::testing::hosted
