#include "cloud/hosted_request.hpp"

#include <utility>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "cloud/session_store.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::cloud {

namespace {

std::expected<net::HttpRequest, CloudError> http_request(std::string_view address,
                                                         std::string_view publishable_key,
                                                         const HostedRequest& request) {
  if (!is_configured(address, publishable_key)) {
    return std::unexpected(CloudError{CloudError::Kind::not_configured, {}});
  }
  net::HttpRequest http;
  http.method = request.method;
  http.url = hosted_url(address, request.path);
  http.secret_headers.push_back({"apikey", std::string(publishable_key)});
  if (request.access_token) {
    std::string bearer = "Bearer ";
    bearer += request.access_token->view();  // no plain copy of the token besides the header's
    http.secret_headers.push_back({"Authorization", std::move(bearer)});
  }
  if (request.json_body) {
    http.headers.push_back({"Content-Type", "application/json"});
    http.body = *request.json_body;
  }
  http.headers.insert(http.headers.end(), request.headers.begin(), request.headers.end());
  http.body_limit = request.body_limit;
  return http;
}

// The request's copy of the token goes as soon as the answer is in.
void wipe_token(net::HttpRequest& http) {
  for (net::SecretHeader& header : http.secret_headers) {
    if (header.name == "Authorization") {
      platform::wipe_string(header.value);
    }
  }
}

CloudError sending_failure(const net::HttpError& error) {
  if (error.cause == net::HttpCause::insecure_address) {
    return {CloudError::Kind::insecure_address, error.message};
  }
  return transport_failure(error);
}

// Sends with `send` (the client's send or open) and wipes the token whatever came of it.
template <typename Send>
auto sent(std::string_view address, std::string_view publishable_key, const HostedRequest& request,
          Send send)
    -> std::expected<typename decltype(send(std::declval<net::HttpRequest&>()))::value_type,
                     CloudError> {
  MIREVAST_TRY(net::HttpRequest http, http_request(address, publishable_key, request));
  auto answer = send(http);
  wipe_token(http);
  if (!answer) {
    return std::unexpected(sending_failure(answer.error()));
  }
  return std::move(*answer);
}

}  // namespace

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

std::expected<net::HttpResponse, CloudError> exchange_hosted(std::string_view address,
                                                             std::string_view publishable_key,
                                                             const HostedRequest& request,
                                                             const net::HttpClient& client) {
  return sent(address, publishable_key, request,
              [&](const net::HttpRequest& http) { return client.send(http); });
}

std::expected<net::HttpStream, CloudError> open_hosted(std::string_view address,
                                                       std::string_view publishable_key,
                                                       const HostedRequest& request,
                                                       const net::HttpClient& client) {
  return sent(address, publishable_key, request,
              [&](const net::HttpRequest& http) { return client.open(http); });
}

std::expected<HostedAnswer, CloudError> send_hosted_to(std::string_view address,
                                                       std::string_view publishable_key,
                                                       const HostedRequest& request,
                                                       const net::HttpClient& client) {
  MIREVAST_TRY(net::HttpResponse answer,
               exchange_hosted(address, publishable_key, request, client));
  return HostedAnswer{answer.status, base::to_valid_utf8(answer.body), std::move(answer.headers)};
}

std::expected<HostedAnswer, CloudError> send_hosted(const CloudSettings& settings,
                                                    const HostedRequest& request,
                                                    const net::HttpClient& client) {
  auto answer = send_hosted_to(settings.supabase_url, settings.supabase_anon_key, request, client);
  // A read refused for its token ("JWT expired" while the session looked valid here) goes out
  // once more with a renewed one; a write is left to its caller, who knows whether to repeat.
  if (answer && answer->status == 401 && request.method == "GET" && request.access_token) {
    if (auto renewed = renewed_access_token(settings, request.access_token->view())) {
      const HostedRequest again{.method = request.method,
                                .path = request.path,
                                .access_token = std::move(*renewed),
                                .json_body = request.json_body,
                                .headers = request.headers,
                                .body_limit = request.body_limit};
      return send_hosted_to(settings.supabase_url, settings.supabase_anon_key, again, client);
    }
  }
  return answer;
}

}  // namespace mirevast::cloud
