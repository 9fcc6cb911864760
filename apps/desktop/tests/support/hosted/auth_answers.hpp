#pragma once
// The JSON the authentication service answers: the user object, the session of a sign-in,
// sign-up or refresh, and its two forms of error body (the token route's
// {"error","error_description"}, the other routes' {"code","error_code","msg"}).

#include <string_view>

#include "base/json.hpp"
#include "support/hosted/auth_store.hpp"

namespace mirevast::testing::hosted {

Json user_object(const Account& account);

// {"access_token","token_type","expires_in","expires_at","refresh_token","user"}
Json token_answer(const IssuedSession& session);

Json grant_error(std::string_view description, std::string_view error_code);
Json auth_error(int status, std::string_view error_code, std::string_view message);

}  // namespace mirevast::testing::hosted
