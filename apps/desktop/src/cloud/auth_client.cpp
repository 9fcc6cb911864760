#include "cloud/auth_client.hpp"

#include <fmt/format.h>

#include <optional>

#include "base/record_form.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::cloud {

namespace {

constexpr std::int64_t kDefaultLifetime = 3600;

struct TokenUser {
  std::string id;
  std::optional<std::string> email;
};

struct TokenBody {
  std::optional<std::string> access_token;
  std::optional<std::string> refresh_token;
  std::optional<std::int64_t> expires_in;
  std::optional<TokenUser> user;
};

const base::RecordForm<TokenUser>& token_user_form() {
  static const base::RecordForm<TokenUser> form{
      "TokenResponseUser",
      {
          base::json_only_field("id", &TokenUser::id, base::TextForm{}),
          base::json_only_field("email", &TokenUser::email, base::OptionalTextForm{}),
      }};
  return form;
}

const base::RecordForm<TokenBody>& token_body_form() {
  static const base::RecordForm<TokenBody> form{
      "TokenResponseBody",
      {
          base::json_only_field("access_token", &TokenBody::access_token, base::OptionalTextForm{}),
          base::json_only_field("refresh_token", &TokenBody::refresh_token,
                                base::OptionalTextForm{}),
          base::json_only_field("expires_in", &TokenBody::expires_in, base::OptionalInt64Form{}),
          base::json_only_field("user", &TokenBody::user,
                                base::OptionalRecordForm<TokenUser>{&token_user_form()}),
      }};
  return form;
}

CloudAuthError auth_error(CloudError error) {
  switch (error.kind) {
    case CloudError::Kind::not_configured:
      return {CloudAuthError::Kind::not_configured, {}};
    case CloudError::Kind::unreachable:
      return {CloudAuthError::Kind::unreachable, std::move(error.detail)};
    case CloudError::Kind::answer_too_large:
      return {CloudAuthError::Kind::answer_too_large, {}};
    default:
      return {CloudAuthError::Kind::unexpected_response, std::move(error.detail)};
  }
}

CloudAuthError unexpected(std::string detail) {
  return {CloudAuthError::Kind::unexpected_response, std::move(detail)};
}

std::optional<std::string_view> error_member(const Json& body, const char* name, bool& readable) {
  auto found = body.find(name);
  if (found == body.end() || found->is_null()) {
    return std::nullopt;
  }
  if (!found->is_string()) {
    readable = false;
    return std::nullopt;
  }
  return found->get_ref<const std::string&>();
}

}  // namespace

std::string describe(const CloudAuthError& error) {
  switch (error.kind) {
    case CloudAuthError::Kind::not_configured:
      return describe(CloudError{CloudError::Kind::not_configured, {}});
    case CloudAuthError::Kind::invalid_credentials:
      return "E-Mail oder Passwort ist falsch.";
    case CloudAuthError::Kind::unreachable:
      return describe(unreachable(error.detail));
    case CloudAuthError::Kind::unexpected_response:
      return describe(unexpected_response(error.detail));
    case CloudAuthError::Kind::answer_too_large:
      return describe(CloudError{CloudError::Kind::answer_too_large, {}});
  }
  return error.detail;
}

std::string auth_error_message(std::string_view body) {
  auto parsed = read_answer_json(body);
  if (!parsed || !parsed->is_object()) {
    return std::string(body);
  }
  bool readable = true;
  std::optional<std::string_view> message;
  for (const char* name : {"error_description", "msg", "error"}) {
    auto member = error_member(*parsed, name, readable);
    if (!message && member) {
      message = member;
    }
  }
  return readable && message ? std::string(*message) : std::string(body);
}

std::expected<CloudSession, CloudAuthError> parse_token_response(int status, std::string_view body,
                                                                 std::int64_t now) {
  if (status == 400 || status == 401) {
    return std::unexpected(CloudAuthError{CloudAuthError::Kind::invalid_credentials, {}});
  }
  if (is_error_status(status)) {
    return std::unexpected(unexpected(auth_error_message(body)));
  }
  auto value = read_answer_json(body);
  if (!value) {
    return std::unexpected(unexpected(std::string(kMalformed) + value.error()));
  }
  auto token = base::parse_record_object(token_body_form(), *value);
  if (!token) {
    return std::unexpected(unexpected(std::string(kMalformed) + token.error()));
  }
  if (!token->access_token) {
    return std::unexpected(unexpected("response missing access_token"));
  }
  if (!token->refresh_token) {
    return std::unexpected(unexpected("response missing refresh_token"));
  }
  if (!token->user) {
    return std::unexpected(unexpected("response missing user"));
  }
  CloudSession session;
  session.access_token = platform::SecretText::take(*token->access_token);
  session.refresh_token = platform::SecretText::take(*token->refresh_token);
  session.expires_at = expiry_after(now, token->expires_in.value_or(kDefaultLifetime));
  session.user_id = std::move(token->user->id);
  session.email = token->user->email.value_or("");
  return session;
}

std::expected<CloudSession, CloudAuthError> request_token(const CloudSettings& settings,
                                                          std::string_view grant_type,
                                                          const Json& body,
                                                          const net::HttpClient& client) {
  HostedRequest request;
  request.method = "POST";
  request.path = fmt::format("/auth/v1/token?grant_type={}", grant_type);
  request.json_body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  auto answer = send_hosted(settings, request, client);
  platform::wipe_string(*request.json_body);  // it holds the password or the refresh token
  if (!answer) {
    return std::unexpected(auth_error(std::move(answer.error())));
  }
  return parse_token_response(answer->status, answer->body, unix_now());
}

Json credentials_body(std::string_view email, std::string_view password) {
  Json body = Json::object();
  body["email"] = email;
  body["password"] = password;
  return body;
}

std::expected<CloudSession, CloudAuthError> sign_in_with_password(const CloudSettings& settings,
                                                                  std::string_view email,
                                                                  std::string_view password) {
  Json body = credentials_body(email, password);
  auto session = request_token(settings, "password", body);
  platform::wipe_string(body["password"].get_ref<std::string&>());
  return session;
}

std::expected<CloudSession, CloudAuthError> refresh_session(const CloudSettings& settings,
                                                            std::string_view refresh_token) {
  Json body = Json::object();
  body["refresh_token"] = refresh_token;
  auto session = request_token(settings, "refresh_token", body, net::short_http_client());
  platform::wipe_string(body["refresh_token"].get_ref<std::string&>());
  return session;
}

std::expected<void, CloudAuthError> sign_out_cloud(const CloudSettings& settings,
                                                   std::string_view access_token) {
  HostedRequest request;
  request.method = "POST";
  request.path = "/auth/v1/logout";
  request.access_token.emplace(access_token);
  auto answer = send_hosted(settings, request);
  if (!answer) {
    return std::unexpected(auth_error(std::move(answer.error())));
  }
  if ((answer->status >= 200 && answer->status <= 299) || answer->status == 401) {
    return {};
  }
  return std::unexpected(
      unexpected(fmt::format("{}: {}", answer->status, auth_error_message(answer->body))));
}

}  // namespace mirevast::cloud
