#include "cloud/sign_up.hpp"

#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::cloud {

namespace {

bool carries_access_token(std::string_view body) {
  auto parsed = base::parse_json(body);
  if (!parsed || !parsed->is_object()) {
    return false;
  }
  const auto token = parsed->find("access_token");
  if (token == parsed->end() || !token->is_string()) {
    return false;
  }
  platform::wipe_string(token->get_ref<std::string&>());
  return true;
}

}  // namespace

SignUpOutcome read_sign_up_answer(int status, std::string body, std::int64_t now) {
  SignUpOutcome outcome;
  if (is_error_status(status)) {
    outcome.error = parse_gotrue_error(body);
    outcome.body = std::move(body);
    return outcome;
  }
  if (carries_access_token(body)) {
    outcome.kind = SignUpOutcome::Kind::session_issued;
    outcome.session = parse_token_response(status, body, now);
  } else {
    outcome.kind = SignUpOutcome::Kind::confirmation_pending;
  }
  platform::wipe_string(body);  // it may hold the new session's tokens
  return outcome;
}

std::expected<SignUpOutcome, CloudError> sign_up_with_password(const CloudSettings& settings,
                                                               std::string_view email,
                                                               std::string_view password) {
  Json body = credentials_body(email, password);
  HostedRequest request;
  request.method = "POST";
  request.path = "/auth/v1/signup";
  request.json_body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  platform::wipe_string(body["password"].get_ref<std::string&>());
  auto answer = send_hosted(settings, request);
  platform::wipe_string(*request.json_body);
  if (!answer) {
    return std::unexpected(std::move(answer.error()));
  }
  return read_sign_up_answer(answer->status, std::move(answer->body), unix_now());
}

}  // namespace mirevast::cloud
