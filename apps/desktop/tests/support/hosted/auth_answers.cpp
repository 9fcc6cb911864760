/*
 * Builds the JSON bodies as plain values and keeps no state. A token answer embeds the same user
 * object that a sign-up can answer alone, so an account looks alike in both, and its password is
 * left out. The caller sets the HTTP status; auth_error only repeats it in the body.
 */
#include "support/hosted/auth_answers.hpp"

namespace mirevast::testing::hosted {

Json user_object(const Account& account) {
  return Json{
      {"id", account.id},
      {"aud", "authenticated"},
      {"role", "authenticated"},
      {"email", account.email},
      {"email_confirmed_at", account.email_confirmed ? Json(account.created_at) : Json(nullptr)},
      {"created_at", account.created_at},
      {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
      {"user_metadata", Json::object()}};
}

Json token_answer(const IssuedSession& session) {
  return Json{{"access_token", session.access_token},   {"token_type", "bearer"},
              {"expires_in", session.expires_in},       {"expires_at", session.expires_at},
              {"refresh_token", session.refresh_token}, {"user", user_object(session.account)}};
}

Json grant_error(std::string_view description, std::string_view error_code) {
  return Json{
      {"error", "invalid_grant"}, {"error_description", description}, {"error_code", error_code}};
}

Json auth_error(int status, std::string_view error_code, std::string_view message) {
  return Json{{"code", status}, {"error_code", error_code}, {"msg", message}};
}

}  // namespace mirevast::testing::hosted
