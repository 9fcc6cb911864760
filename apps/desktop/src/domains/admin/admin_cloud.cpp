/*
 * Sends one action to the hosted administration function and sorts the outcome into parsed JSON or
 * a kind of AdminError. Incomplete settings are refused before a request is built; after that come
 * transport failures, statuses other than 200 and unreadable bodies, in that order.
 */
#include "domains/admin/admin_cloud.hpp"

#include <string>

#include "base/json_parse.hpp"
#include "base/unicode_space.hpp"
#include "cloud/hosted_request.hpp"

namespace mirevast::admin {

namespace {

using Kind = AdminError::Kind;

bool is_blank(std::string_view text) {
  return base::trim_white_space(text).empty();
}

// White space alone counts as missing, so a key made of two spaces is refused like an empty one.
bool is_configured(const cloud::CloudSettings& settings) {
  return !is_blank(settings.supabase_url) && !is_blank(settings.supabase_anon_key) &&
         !is_blank(settings.functions_base_url);
}

// Gives an empty string for malformed JSON, a non-object or a reason that is not text:
// {"reason":"x"} yields x, {"reason":5} yields nothing.
std::string reason_of(std::string_view body) {
  auto parsed = base::parse_json(body);
  if (parsed && parsed->is_object()) {
    const auto reason = parsed->find("reason");
    if (reason != parsed->end() && reason->is_string()) {
      return reason->get<std::string>();
    }
  }
  return {};  // the body itself is no text for the user
}

}  // namespace

// The kind follows from the status alone; the body adds at most a reason. So 503 is unreachable
// with the body's reason, 429 is unreachable with a fixed one, and 302 becomes unexpected_response
// with "status 302".
AdminError map_admin_status(int status, std::string_view body) {
  switch (status) {
    case 400:
    case 404:
      return {Kind::invalid_request, reason_of(body), {}};
    case 401:
      return {Kind::session_expired, {}, {}};
    case 403:
      return {Kind::forbidden, reason_of(body), {}};
    case 409:
      return {Kind::rejected, reason_of(body), {}};
    case 429:
      return {Kind::unreachable, "rate_limited", {}};
    default:
      break;
  }
  if (status >= 500 && status <= 599) {
    return {Kind::unreachable, reason_of(body), {}};
  }
  return {Kind::unexpected_response, "status " + std::to_string(status), {}};
}

std::expected<Json, AdminError> call_admin_function(const cloud::CloudSettings& settings,
                                                    std::string_view access_token,
                                                    std::string_view action, const Json& parameters,
                                                    const net::HttpClient& client) {
  if (!is_configured(settings)) {
    return std::unexpected(AdminError{Kind::not_configured, {}, {}});
  }
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/mirevast-admin/" + std::string(action);
  request.access_token.emplace(access_token);
  request.json_body = parameters.dump();
  auto answer = cloud::send_hosted_to(settings.functions_base_url, settings.supabase_anon_key,
                                      request, client);
  // Tested before the general failure below, which would otherwise report an oversized answer as
  // unreachable.
  if (!answer && answer.error().kind == cloud::CloudError::Kind::answer_too_large) {
    return std::unexpected(AdminError{Kind::answer_too_large, {}, {}});
  }
  if (!answer) {
    // The transport detail goes to the log only; the error handed back carries no text.
    cloud::log_failure_detail(answer.error().detail);
    return std::unexpected(AdminError{Kind::unreachable, {}, {}});
  }
  // Only 200 is a success, so even a 204 ends as unexpected_response.
  if (answer->status != 200) {
    return std::unexpected(map_admin_status(answer->status, answer->body));
  }
  auto value = base::parse_json(answer->body);
  if (!value) {
    return std::unexpected(AdminError{
        Kind::unexpected_response, "malformed response: " + describe(value.error()), {}});
  }
  return std::move(*value);
}

}  // namespace mirevast::admin
