#pragma once
// How every request to the hosted backend is built and sent: the project or functions address
// with its trailing "/" removed and the path appended, the publishable key as "apikey", the
// session's access token as the bearer, a JSON body declared as such. One request, no retry
// (but for a read to the project whose token was refused: see send_hosted);
// the answer's body is read whole, up to net::kHostedAnswerLimit, and decoded as UTF-8 (invalid
// bytes become U+FFFD). The
// status is not judged here: the readers of hosted_rows.hpp do that.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "net/http_client.hpp"

namespace mirevast::cloud {

struct HostedRequest {
  std::string method = "GET";
  std::string path;                         // with its query: "/rest/v1/payouts?select=*"
  std::optional<std::string> access_token;  // none for the token requests of sign-in
  std::optional<std::string> json_body;
  net::HttpHeaders headers;  // "Prefer", "Range" and the like
};

struct HostedAnswer {
  int status = 0;
  std::string body;
  net::HttpHeaders headers;
};

// Both the address and the publishable key are there once white space is trimmed.
bool is_configured(std::string_view address, std::string_view publishable_key);

// The address without its trailing "/" characters, then the path.
std::string hosted_url(std::string_view address, std::string_view path);

// Sends to the project address. Not configured: nothing is sent. A transport failure is
// `unreachable`; every status comes back as an answer. A GET answered 401 is sent once more
// with the session renewed (renewed_access_token), when there is one to renew.
std::expected<HostedAnswer, CloudError> send_hosted(
    const CloudSettings& settings, const HostedRequest& request,
    const net::HttpClient& client = net::general_http_client());

// The same against an address of the caller's (the functions address).
std::expected<HostedAnswer, CloudError> send_hosted_to(
    std::string_view address, std::string_view publishable_key, const HostedRequest& request,
    const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::cloud
