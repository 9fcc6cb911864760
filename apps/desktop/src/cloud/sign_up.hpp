#pragma once
// Creating an account at the hosted backend's authentication service: POST "/auth/v1/signup"
// with the address and password as given, the publishable key and no bearer token. The
// service answers with a session when the account can sign in at once, with the new user alone
// when its address must be confirmed first, or with an error body.

#include <expected>
#include <string>
#include <string_view>

#include "cloud/auth_client.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/gotrue_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::cloud {

struct SignUpOutcome {
  enum class Kind {
    session_issued,        // the account is usable now
    confirmation_pending,  // accepted without a session: the address must be confirmed
    refused,               // status 400 or more
  };
  Kind kind = Kind::refused;
  // session_issued: the answer read as a token answer, or why it could not be.
  std::expected<CloudSession, CloudAuthError> session =
      std::unexpected(CloudAuthError{CloudAuthError::Kind::unexpected_response, {}});
  // refused: the error body, read and as received.
  GoTrueError error;
  std::string body;
};

// Not configured: nothing is sent. Not sent or no answer: `unreachable`.
std::expected<SignUpOutcome, CloudError> sign_up_with_password(const CloudSettings& settings,
                                                               std::string_view email,
                                                               std::string_view password);

// The answer as read at `now`: a status below 400 whose body is an object with a text
// "access_token" issued a session; any other status below 400 (a body that is not JSON too)
// waits for the confirmation.
SignUpOutcome read_sign_up_answer(int status, std::string body, std::int64_t now);

}  // namespace mirevast::cloud
