/*
 * Checks a token by sending it as a bearer header to the service and turning the answer into a
 * ConnectionTestResult. get_with_bearer does the sending for both services and returns a finished
 * result when no answer came, so the test functions pass that on and classify only real answers.
 * Vercel is judged by the status alone, Cloudflare by the status first and then by its JSON body.
 */
#include "domains/settings/service_token_tests.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_parse.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::settings {

namespace {

constexpr std::string_view kUnsafeBase =
    "Der Test wurde nicht gesendet: die Adresse des Dienstes ist nicht verschlüsselt.";

bool is_server_error(int status) {
  return status >= 500 && status <= 599;
}

struct CloudflareVerdict {
  bool success = false;
  std::optional<std::string> result_status;
  // Doubles as the sign that an error was seen; in a finished verdict, no value means the errors
  // array was empty.
  std::optional<std::int64_t> first_code;
  std::string first_message;
};

// Every member the verdict needs must be there with its type; an error code must be a whole
// number within 64 bits.
std::optional<CloudflareVerdict> read_cloudflare_verdict(std::string_view body) {
  const auto document = base::parse_json(body);
  if (!document) {
    return std::nullopt;
  }
  const Json& parsed = *document;
  // parsed is const, so [] cannot add a missing member; contains() has to come first in each test.
  if (!parsed.is_object() || !parsed.contains("success") || !parsed["success"].is_boolean() ||
      !parsed.contains("errors") || !parsed["errors"].is_array()) {
    return std::nullopt;
  }
  CloudflareVerdict verdict;
  verdict.success = parsed["success"].get<bool>();
  // Only the first error is kept, yet all are checked: one malformed later entry makes the whole
  // body unreadable.
  for (const Json& error : parsed["errors"]) {
    if (!error.is_object() || !error.contains("code") || !error["code"].is_number_integer() ||
        !error.contains("message") || !error["message"].is_string()) {
      return std::nullopt;
    }
    if (!verdict.first_code) {
      verdict.first_code = error["code"].get<std::int64_t>();
      verdict.first_message = error["message"].get<std::string>();
    }
  }
  // A missing or null result is accepted and leaves result_status without a value.
  if (parsed.contains("result") && !parsed["result"].is_null()) {
    const Json& result = parsed["result"];
    if (!result.is_object() || !result.contains("status") || !result["status"].is_string()) {
      return std::nullopt;
    }
    verdict.result_status = result["status"].get<std::string>();
  }
  return verdict;
}

ConnectionTestResult classify_cloudflare_error(std::int64_t code, std::string message) {
  if (code == 1000) {
    return ConnectionTestResult::of("invalid_api_key");
  }
  // Both ends count: 10000 and 10099 give permission_missing, while 10100 becomes a network error
  // with the message from the answer.
  if (code == 9109 || (code >= 10000 && code <= 10099)) {
    return ConnectionTestResult::of("permission_missing");
  }
  return ConnectionTestResult::network_error(std::move(message));
}

std::expected<net::HttpResponse, ConnectionTestResult> get_with_bearer(
    std::string_view url, std::string_view token, const net::HttpClient& client) {
  net::HttpRequest request;
  request.url = std::string(url);
  request.secret_headers.push_back({"Authorization", "Bearer " + std::string(token)});
  auto response = client.send(request);
  // The request's copy of the token goes as soon as the answer is in.
  platform::wipe_string(request.secret_headers.front().value);
  // Looked at only after the wipe above, so the header's copy is overwritten on the failure path
  // too.
  if (!response) {
    // A refusal of the address gets the fixed text; other causes keep the client's own message.
    const bool refused = response.error().cause == net::HttpCause::insecure_address;
    return std::unexpected(ConnectionTestResult::network_error(
        refused ? std::string(kUnsafeBase) : std::move(response.error().message)));
  }
  return std::move(*response);
}

}  // namespace

ConnectionTestResult classify_vercel_answer(int status) {
  switch (status) {
    case 200:
      return ConnectionTestResult::of("ok");
    case 401:
      return ConnectionTestResult::of("invalid_api_key");
    case 403:
      return ConnectionTestResult::of("permission_missing");
    case 429:
      return ConnectionTestResult::of("rate_limited");
    default:
      break;
  }
  // A 503 ends here, while a 404 goes on to the text below, which names the number.
  if (is_server_error(status)) {
    return ConnectionTestResult::of("service_unavailable");
  }
  return ConnectionTestResult::network_error("Vercel antwortete mit unerwartetem Status " +
                                             std::to_string(status) + ".");
}

ConnectionTestResult classify_cloudflare_answer(int status, std::string_view body) {
  // This and the 5xx test come before the body is read, so such an answer gets its class even when
  // the body is not JSON.
  if (status == 429) {
    return ConnectionTestResult::of("rate_limited");
  }
  if (is_server_error(status)) {
    return ConnectionTestResult::of("service_unavailable");
  }
  const auto verdict = read_cloudflare_verdict(body);
  if (!verdict) {
    return ConnectionTestResult::network_error(
        "Cloudflare-Antwort konnte nicht gelesen werden: kein JSON der Token-Prüfung.");
  }
  // Both are needed: success with status "expired" and no errors ends in the unknown-error text
  // below, and a result_status without a value does not equal "active".
  if (verdict->success && verdict->result_status == "active") {
    return ConnectionTestResult::of("ok");
  }
  if (verdict->first_code) {
    return classify_cloudflare_error(*verdict->first_code, verdict->first_message);
  }
  return ConnectionTestResult::network_error("Cloudflare meldete einen unbekannten Fehler.");
}

ConnectionTestResult test_vercel_token(std::string_view token, std::string_view base,
                                       const net::HttpClient& client) {
  auto response = get_with_bearer(std::string(base) + "/v2/user", token, client);
  if (!response) {
    return response.error();
  }
  return classify_vercel_answer(response->status);
}

ConnectionTestResult test_cloudflare_token(std::string_view token, std::string_view base,
                                           const net::HttpClient& client) {
  auto response =
      get_with_bearer(std::string(base) + "/client/v4/user/tokens/verify", token, client);
  if (!response) {
    return response.error();
  }
  // A 401 whose body carries error code 1000 becomes invalid_api_key through the body, not through
  // its status.
  return classify_cloudflare_answer(response->status, response->body);
}

}  // namespace mirevast::settings
