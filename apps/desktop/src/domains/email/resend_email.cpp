/*
 * Loads the stored key, posts the message with it as a bearer token and judges the answer. A
 * missing key or a failing store ends the call before a request is built. After that point each
 * failure has the kind service with a complete text as its detail, because that kind is shown
 * without a prefix. Success needs both a 2xx status and a body that names the accepted message.
 */
#include "domains/email/resend_email.hpp"

#include <fmt/core.h>

#include <optional>

#include "base/json.hpp"
#include "base/record_json.hpp"
#include "base/utf8.hpp"
#include "cloud/hosted_rows.hpp"
#include "domains/settings/credentials.hpp"
#include "net/status_text.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::email {

namespace {

using Kind = EmailError::Kind;

constexpr std::string_view kResendSecret = "resend";
constexpr std::string_view kUnsafeAddress =
    "Die Adresse des E-Mail-Dienstes ist nicht verschlüsselt.";

// The recipient goes out as an array of one, and invalid UTF-8 is replaced instead of making dump
// throw.
std::string request_body(const TestEmail& email) {
  const Json body{{"from", email.from},
                  {"to", Json::array({email.to})},
                  {"subject", kTestSubject},
                  {"text", kTestText}};
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A string "id" is all an accepted message must answer; the reader's complaint otherwise.
std::optional<std::string> accepted_reply_fault(std::string_view text) {
  // The result is inverted: none means the reply is fine, a text says what is wrong with it.
  // {"id":"a1"} gives none, while {"id":7} gives the reader's error.
  const auto value = cloud::read_answer_json(text);
  if (!value) {
    return value.error();
  }
  if (!value->is_object()) {
    return base::not_a_record(*value, "SendEmailResponse");
  }
  if (!value->contains("id")) {
    return base::missing_field("id");
  }
  auto id = base::read_json_text(value->at("id"));
  return id ? std::nullopt : std::optional(id.error());
}

std::string refusal_detail(std::string_view text) {
  const auto value = cloud::read_answer_json(text);
  if (!value || !value->is_object() || !value->contains("message")) {
    return std::string(text);
  }
  const auto message = base::read_json_optional_text(value->at("message"));
  // Two checks, since reading may fail and may also succeed without a text. {"message":"x"} yields
  // x; a message of the wrong type yields the whole body.
  return message && *message ? **message : std::string(text);
}

std::expected<void, EmailError> send_with_key(std::string_view base_url, std::string_view key,
                                              const TestEmail& email,
                                              const net::HttpClient& client) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = std::string(base_url) + "/emails";
  request.secret_headers = {{"Authorization", "Bearer " + std::string(key)}};
  request.headers = {{"Content-Type", "application/json"}};
  request.body = request_body(email);
  auto response = client.send(request);
  // Stands before the response is examined, so both the error return and the status handling below
  // come after the wipe.
  platform::wipe_string(request.secret_headers.front().value);
  if (!response) {
    // A refused address gets its own German text, as the problem lies in the configured address
    // and not in the exchange.
    const bool refused = response.error().cause == net::HttpCause::insecure_address;
    return std::unexpected(EmailError{Kind::service, refused
                                                         ? std::string(kUnsafeAddress)
                                                         : std::move(response.error().message)});
  }
  const std::string text = base::to_valid_utf8(response->body);
  // The whole 2xx range is accepted, so 202 counts as well as 200, but only together with a string
  // "id".
  if (response->status >= 200 && response->status <= 299) {
    if (auto fault = accepted_reply_fault(text)) {
      return std::unexpected(EmailError{Kind::service, std::move(*fault)});
    }
    return {};
  }
  return std::unexpected(
      EmailError{Kind::service,
                 fmt::format("Resend antwortete mit {}: {}",
                             net::http_status_line(static_cast<std::uint16_t>(response->status)),
                             refusal_detail(text))});
}

}  // namespace

std::expected<void, EmailError> send_direct_test_email(platform::SecretStore& store,
                                                       std::string_view base_url,
                                                       const TestEmail& email,
                                                       const net::HttpClient& client) {
  auto key = settings::load_provider_api_key(store, kResendSecret);
  if (!key) {
    // The store's failure kind travels along with the description, since the command edge chooses
    // the user's text by it.
    return std::unexpected(
        EmailError{Kind::credential_store, platform::describe(key.error()), key.error().kind});
  }
  // The outer result says whether the store could be read, the inner one whether it held a key.
  if (!*key) {
    return std::unexpected(EmailError{Kind::no_key, {}});
  }
  return send_with_key(base_url, (*key)->view(), email, client);
}

}  // namespace mirevast::email
