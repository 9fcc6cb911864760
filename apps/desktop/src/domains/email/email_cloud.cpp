/*
 * Sends one JSON request and reduces whatever comes back to success or a single EmailError. A
 * transport failure is mapped first, then a status other than 200, and a 200 is last searched for
 * a failure it reports itself. The status and the body readings share one lenient parser, which
 * yields none instead of an error, so an odd body never hides the status that came with it.
 */
#include "domains/email/email_cloud.hpp"

#include <optional>

#include "base/json.hpp"
#include "base/record_json.hpp"
#include "base/utf8.hpp"
#include "cloud/function_post.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::email {

namespace {

using EmailKind = EmailError::Kind;

struct ResponseBody {
  std::optional<bool> ok;
  std::optional<std::string> error;
};

// None when the body is no such object (not JSON, or a member of another type).
std::optional<ResponseBody> read_response_body(std::string_view text) {
  const auto value = cloud::read_answer_json(text);
  if (!value || !value->is_object()) {
    return std::nullopt;
  }
  ResponseBody body;
  // A null "ok" is treated like a missing one, while a value such as "yes" makes the whole body
  // unreadable.
  if (value->contains("ok") && !value->at("ok").is_null()) {
    if (!value->at("ok").is_boolean()) {
      return std::nullopt;
    }
    body.ok = value->at("ok").get<bool>();
  }
  if (value->contains("error")) {
    auto error = base::read_json_optional_text(value->at("error"));
    if (!error) {
      return std::nullopt;
    }
    body.error = std::move(*error);
  }
  return body;
}

EmailError refused(int status, std::string_view text) {
  const auto body = read_response_body(text);
  // The function's own reason wins; without one the raw body becomes the detail, so the text is
  // not lost.
  std::string detail = body && body->error ? *body->error : std::string(text);
  if (status == 401) {
    return {EmailKind::session_expired, {}};
  }
  if (status == 403) {
    return {EmailKind::forbidden, std::move(detail)};
  }
  // 503 becomes unreachable, whereas 404, and even 204, falls through to unexpected.
  if (status >= 500 && status <= 599) {
    return {EmailKind::unreachable, std::move(detail)};
  }
  return {EmailKind::unexpected, std::move(detail)};
}

// A 200 that says it did not send.
std::optional<EmailError> reported_failure(std::string_view text) {
  const auto body = read_response_body(text);
  // An empty optional compares unequal to false, so {} passes as sent, as does a body that cannot
  // be read. {"ok":false} fails, and so does {"ok":true,"error":"x"}.
  if (!body || (body->ok != false && !body->error)) {
    return std::nullopt;
  }
  return EmailError{EmailKind::unexpected, body->error.value_or(std::string(text))};
}

}  // namespace

std::expected<void, EmailError> send_hosted_test_email(const cloud::CloudSettings& settings,
                                                       std::string_view access_token,
                                                       const TestEmail& email,
                                                       const net::HttpClient& client) {
  const Json body{{"from", email.from}, {"to", email.to}};
  auto reply =
      cloud::post_to_function(settings, access_token, "/send-email",
                              body.dump(-1, ' ', false, Json::error_handler_t::replace), client);
  if (!reply) {
    if (reply.error().kind == cloud::FunctionPostFailure::Kind::not_configured) {
      return std::unexpected(EmailError{EmailKind::not_configured, {}});
    }
    return std::unexpected(EmailError{EmailKind::unreachable, reply.error().detail});
  }
  // Converted before parsing because this text can end up as the error detail.
  const std::string text = base::to_valid_utf8(reply->body);
  if (reply->status != 200) {
    return std::unexpected(refused(reply->status, text));
  }
  if (auto failure = reported_failure(text)) {
    return std::unexpected(std::move(*failure));
  }
  return {};
}

}  // namespace mirevast::email
