#include "cloud/hosted_request.hpp"

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "cloud/session_store.hpp"

namespace mirevast::cloud {

bool is_configured(std::string_view address, std::string_view publishable_key) {
  return !base::trim_white_space(address).empty() &&
         !base::trim_white_space(publishable_key).empty();
}

std::string hosted_url(std::string_view address, std::string_view path) {
  while (address.ends_with('/')) {
    address.remove_suffix(1);
  }
  return std::string(address) + std::string(path);
}

std::expected<HostedAnswer, CloudError> send_hosted_to(std::string_view address,
                                                       std::string_view publishable_key,
                                                       const HostedRequest& request,
                                                       const net::HttpClient& client) {
  if (!is_configured(address, publishable_key)) {
    return std::unexpected(CloudError{CloudError::Kind::not_configured, {}});
  }
  net::HttpRequest http;
  http.method = request.method;
  http.url = hosted_url(address, request.path);
  http.headers.push_back({"apikey", std::string(publishable_key)});
  if (request.access_token) {
    http.headers.push_back({"Authorization", "Bearer " + *request.access_token});
  }
  if (request.json_body) {
    http.headers.push_back({"Content-Type", "application/json"});
    http.body = *request.json_body;
  }
  http.headers.insert(http.headers.end(), request.headers.begin(), request.headers.end());
  http.body_limit = net::kHostedAnswerLimit;
  auto answer = client.send(http);
  if (!answer) {
    return std::unexpected(transport_failure(answer.error()));
  }
  return HostedAnswer{answer->status, base::to_valid_utf8(answer->body),
                      std::move(answer->headers)};
}

std::expected<HostedAnswer, CloudError> send_hosted(const CloudSettings& settings,
                                                    const HostedRequest& request,
                                                    const net::HttpClient& client) {
  auto answer = send_hosted_to(settings.supabase_url, settings.supabase_anon_key, request, client);
  // A read refused for its token ("JWT expired" while the session looked valid here) goes out
  // once more with a renewed one; a write is left to its caller, who knows whether to repeat.
  if (answer && answer->status == 401 && request.method == "GET" && request.access_token) {
    if (auto renewed = renewed_access_token(settings, *request.access_token)) {
      HostedRequest again = request;
      again.access_token = std::move(*renewed);
      return send_hosted_to(settings.supabase_url, settings.supabase_anon_key, again, client);
    }
  }
  return answer;
}

}  // namespace mirevast::cloud
