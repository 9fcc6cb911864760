#pragma once
// The hosted backend's authentication service: an e-mail address and password, or a refresh
// token, become a CloudSession; a session is signed out. One request per call, nothing kept.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "net/http_client.hpp"

namespace mirevast::cloud {

struct CloudAuthError {
  enum class Kind {
    not_configured,
    invalid_credentials,  // the service refused (400 or 401): a wrong password, a spent token
    unreachable,
    unexpected_response,
    answer_too_large,
  };
  Kind kind;
  std::string detail;

  bool operator==(const CloudAuthError&) const = default;
};

// The German display text, as CloudError's; "E-Mail oder Passwort ist falsch." for a refusal.
std::string describe(const CloudAuthError& error);

// POST "/auth/v1/token?grant_type=<grant>" with the publishable key and the JSON body, no
// bearer token.
std::expected<CloudSession, CloudAuthError> request_token(
    const CloudSettings& settings, std::string_view grant_type, const Json& body,
    const net::HttpClient& client = net::general_http_client());

// {"email", "password"}, the body of the password sign-in and of the sign-up; the caller wipes
// the password from it once it is sent.
Json credentials_body(std::string_view email, std::string_view password);

std::expected<CloudSession, CloudAuthError> sign_in_with_password(const CloudSettings& settings,
                                                                  std::string_view email,
                                                                  std::string_view password);

// Through the short client: a refresh stands in front of a user's request.
std::expected<CloudSession, CloudAuthError> refresh_session(const CloudSettings& settings,
                                                            std::string_view refresh_token);

// Ends the session at the service (a 401 counts as ended); the stored session is the caller's.
std::expected<void, CloudAuthError> sign_out_cloud(const CloudSettings& settings,
                                                   std::string_view access_token);

// A token answer as read at `now` (Unix seconds): 400/401 are a refusal, other errors carry the
// service's message, and a session needs its access token, refresh token and user.
std::expected<CloudSession, CloudAuthError> parse_token_response(int status, std::string_view body,
                                                                 std::int64_t now);

// The user-readable message of an error answer: "error_description", else "msg", else
// "error", else the whole body.
std::string auth_error_message(std::string_view body);

}  // namespace mirevast::cloud
