/*
 * Turns the answer of a sign-in function into a session or an error. The two public readers first
 * map the statuses that mean something special for their function and leave the rest to
 * read_session_answer. There the body is parsed once and read twice, first as the envelope that
 * says whether the function agreed, then as the session members. The form fills plain strings,
 * which into_response then hands over to the response, the tokens as secrets.
 */
#include "domains/shop_sign_in/exchange_answer.hpp"

#include "base/json_parse.hpp"
#include "base/record_form.hpp"
#include "domains/shop_sign_in/function_answer.hpp"

namespace mirevast::shop_sign_in {

namespace {

using Kind = cloud_account::CloudAccountError::Kind;

// The session members as they arrive; the tokens move into secrets at once.
struct SessionMembers {
  std::string access_token;
  std::string refresh_token;
  std::int64_t expires_in = 0;
  std::string user_id;
  std::string email;
  std::optional<std::string> display_name;
};

const base::RecordForm<SessionMembers>& session_members_form() {
  // Only displayName has an optional form, so an account without a display name can still sign in.
  static const base::RecordForm<SessionMembers> form{
      "SessionExchangeResponse",
      {
          base::json_only_field("accessToken", &SessionMembers::access_token, base::TextForm{}),
          base::json_only_field("refreshToken", &SessionMembers::refresh_token, base::TextForm{}),
          base::json_only_field("expiresIn", &SessionMembers::expires_in, base::Int64Form{}),
          base::json_only_field("userId", &SessionMembers::user_id, base::TextForm{}),
          base::json_only_field("email", &SessionMembers::email, base::TextForm{}),
          base::json_only_field("displayName", &SessionMembers::display_name,
                                base::OptionalTextForm{}),
      }};
  return form;
}

// Takes the record by value, so the caller gives it up and the user's strings move on without a
// copy.
SessionExchangeResponse into_response(SessionMembers members) {
  SessionExchangeResponse response;
  response.access_token = platform::SecretText::take(members.access_token);
  response.refresh_token = platform::SecretText::take(members.refresh_token);
  response.expires_in = members.expires_in;
  response.user_id = std::move(members.user_id);
  response.email = std::move(members.email);
  response.display_name = std::move(members.display_name);
  return response;
}

std::expected<SessionExchangeResponse, cloud_account::CloudAccountError> read_session_answer(
    int status, std::string_view body) {
  auto object = base::parse_json(body);
  // A failed parse is passed in as it is and comes back as a malformed-response error, so the
  // dereference of object further down is reached only with a parsed value.
  auto envelope = read_function_envelope(object);
  if (!envelope) {
    return std::unexpected(std::move(envelope.error()));
  }
  // Either sign is enough: status 200 with "ok" false is a refusal, and so is status 400 with "ok"
  // true. This comes before the session members are read, since a refusal without them would
  // otherwise be reported as missing fields and its reason lost.
  if (status >= 400 || !envelope->ok) {
    return std::unexpected(refusal_of(*envelope, body));
  }
  auto members = base::parse_record_object(session_members_form(), *object);
  if (!members) {
    // The body {"ok": true} with status 200 ends here. The text is fixed and leaves out the form's
    // own complaint.
    return std::unexpected(cloud_account::CloudAccountError{Kind::unexpected_response,
                                                            "response missing session fields"});
  }
  return into_response(std::move(*members));
}

}  // namespace

std::expected<SessionExchangeResponse, cloud_account::CloudAccountError> read_password_login_answer(
    int status, std::string_view body) {
  if (status == 401) {
    return std::unexpected(cloud_account::CloudAccountError{Kind::invalid_credentials, {}});
  }
  if (status == 503) {
    return std::unexpected(
        cloud_account::CloudAccountError{Kind::auth_provider_not_configured, {}});
  }
  return read_session_answer(status, body);
}

std::expected<SessionExchangeResponse, cloud_account::CloudAccountError>
read_ticket_exchange_answer(int status, std::string_view body) {
  // A 401 means a bad ticket here but bad credentials in the password sign-in, so the shared
  // reader cannot map it; without this branch it would end as a general unexpected_response.
  if (status == 401) {
    return std::unexpected(cloud_account::CloudAccountError{Kind::invalid_or_expired_ticket, {}});
  }
  // A 503 with {"ok": false, "reason": "busy"} therefore gives the detail "busy".
  return read_session_answer(status, body);
}

}  // namespace mirevast::shop_sign_in
