/*
 * Answers one authentication request by picking a handler from the last part of the path, running
 * it against the account store and writing JSON with a status. Control enters at serve_auth, which
 * settles route, method and body shape first, so that the token and sign-up handlers can rely on a
 * JSON object. Accounts, sessions and refusal reasons come from AuthStore; refusals of the token
 * route are translated into bodies by refusal_body.
 */
#include "support/hosted/auth_routes.hpp"

#include <algorithm>
#include <chrono>

#include "base/rfc3339_time.hpp"
#include "support/hosted/account_tables.hpp"
#include "support/hosted/auth_answers.hpp"
#include "support/hosted/bearer_identity.hpp"
#include "support/hosted/json_answer.hpp"

namespace mirevast::testing::hosted {

namespace {

constexpr std::size_t kShortestPassword = 6;

// A missing member and one that is not a string both read as empty text, so the handlers refuse
// them as they would a wrong value and no JSON type error is thrown.
std::string text_member(const Json& body, const char* name) {
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the password limit is in
// code points: "Büro" has five bytes but counts as four.
std::size_t character_count(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::ranges::count_if(utf8, [](unsigned char c) { return (c & 0xc0) != 0x80; }));
}

// Asks only for something on both sides of the first "@": "a@b" passes, while "@b" and "a@" do
// not.
bool looks_like_email(std::string_view email) {
  const auto at = email.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < email.size();
}

Json refusal_body(AuthRefusal refusal) {
  switch (refusal) {
    case AuthRefusal::email_not_confirmed:
      return grant_error("Email not confirmed", "email_not_confirmed");
    case AuthRefusal::refresh_token_unknown:
      return grant_error("Invalid Refresh Token: Refresh Token Not Found",
                         "refresh_token_not_found");
    case AuthRefusal::refresh_token_used:
      return grant_error("Invalid Refresh Token: Already Used", "refresh_token_already_used");
    // Covers wrong_credentials, which is the same for an unknown address and a wrong password.
    default:
      return grant_error("Invalid login credentials", "invalid_credentials");
  }
}

void answer_token(AuthStore& auth, const httplib::Request& request, const Json& body,
                  httplib::Response& response) {
  const std::string grant = request.get_param_value("grant_type");
  std::expected<IssuedSession, AuthRefusal> session;
  if (grant == "password") {
    session = auth.sign_in(text_member(body, "email"), text_member(body, "password"));
  } else if (grant == "refresh_token") {
    session = auth.refresh(text_member(body, "refresh_token"));
  } else {
    answer_json(response, 400,
                {{"error", "unsupported_grant_type"},
                 {"error_description", "grant_type must be password or refresh_token"}});
    return;
  }
  if (!session) {
    answer_json(response, 400, refusal_body(session.error()));
    return;
  }
  answer_json(response, 200, token_answer(*session));
}

void answer_signup(AuthStore& auth, MemoryDatabase& db, const Json& body,
                   httplib::Response& response) {
  const std::string email = text_member(body, "email");
  const std::string password = text_member(body, "password");
  if (!looks_like_email(email)) {
    answer_json(
        response, 400,
        auth_error(400, "validation_failed", "Unable to validate email address: invalid format"));
    return;
  }
  if (character_count(password) < kShortestPassword) {
    Json refusal = auth_error(422, "weak_password", "Password should be at least 6 characters.");
    refusal["weak_password"] = {{"reasons", {"length"}}};
    answer_json(response, 422, refusal);
    return;
  }
  const bool confirmed = !auth.email_confirmation();
  const auto account = register_account(auth, db, {"", email, password, confirmed, ""}, "active");
  if (!account) {
    answer_json(response, 422, auth_error(422, "user_already_exists", "User already registered"));
    return;
  }
  // While confirmation is required, a sign-up answers the bare user without tokens; the account
  // must be confirmed before a password sign-in works.
  if (!confirmed) {
    Json user = user_object(*account);
    user["confirmation_sent_at"] = base::format_utc(std::chrono::system_clock::now());
    answer_json(response, 200, user);
    return;
  }
  answer_json(response, 200, token_answer(*auth.issue(account->email)));
}

void answer_logout(AuthStore& auth, const httplib::Request& request, httplib::Response& response) {
  const auto token = bearer_token(request);
  if (!token) {
    answer_json(response, 401,
                auth_error(401, "no_authorization", "This endpoint requires a Bearer token"));
    return;
  }
  // A request without a scope reads as empty text, which is not "local", and so ends all of the
  // account's sessions.
  if (!auth.sign_out(*token, request.get_param_value("scope") != "local")) {
    answer_json(response, 403,
                auth_error(403, "bad_jwt", "invalid JWT: the token is expired or unknown"));
    return;
  }
  response.status = 204;
}

}  // namespace

void serve_auth(AuthStore& auth, MemoryDatabase& db, const httplib::Request& request,
                httplib::Response& response) {
  // The path must begin with kAuthPrefix: substr does not check the text it drops, and throws
  // std::out_of_range for a path shorter than the prefix.
  const std::string_view route = std::string_view(request.path).substr(kAuthPrefix.size());
  const bool known =
      route == "token" || route == "signup" || route == "recover" || route == "logout";
  if (!known || request.method != "POST") {
    answer_json(response, 404, auth_error(404, "not_found", "no such route"));
    return;
  }
  // Logout is served before the body is parsed, since it needs only the header and the query and
  // may come with an empty body.
  if (route == "logout") {
    answer_logout(auth, request, response);
    return;
  }
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so takes the same 400 as a JSON array or number.
  const Json body = Json::parse(request.body, nullptr, false);
  if (!body.is_object()) {
    answer_json(response, 400, auth_error(400, "bad_json", "Could not parse request body as JSON"));
    return;
  }
  if (route == "token") {
    answer_token(auth, request, body, response);
  } else if (route == "signup") {
    answer_signup(auth, db, body, response);
  } else {
    answer_json(response, 200, Json::object());  // recover: a mail would go out
  }
}

}  // namespace mirevast::testing::hosted
