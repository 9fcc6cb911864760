#pragma once
// How every request to the hosted backend is built and sent, the one place that does: the
// project or functions address with its trailing "/" removed and the path appended, the
// publishable key as "apikey", the session's access token as the bearer, a JSON body declared as
// such. The request says it carries a secret, so the client sends it only over https or over
// plain http to this machine (`insecure_address` otherwise, nothing sent); the sent header's copy
// of the token is wiped as soon as the answer is in, and a HostedRequest wipes its own when it
// goes, so no caller wipes by hand. One request, no retry (but for a read to the project whose
// token was refused: see send_hosted). The status is not judged here: the readers of
// hosted_rows.hpp do that.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "net/body_limits.hpp"
#include "net/http_client.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::cloud {

struct HostedRequest {
  std::string method = "GET";
  std::string path;                                  // with its query: "/rest/v1/payouts?select=*"
  std::optional<platform::SecretText> access_token;  // none for the token requests of sign-in
  std::optional<std::string> json_body;
  net::HttpHeaders headers;  // "Prefer", "Range" and the like
  std::uint64_t body_limit = net::kHostedAnswerLimit;
};

struct HostedAnswer {
  int status = 0;
  std::string body;  // valid UTF-8: invalid bytes became U+FFFD
  net::HttpHeaders headers;
};

// Both the address and the publishable key are there once white space is trimmed.
bool is_configured(std::string_view address, std::string_view publishable_key);

// The address without its trailing "/" characters, then the path.
std::string hosted_url(std::string_view address, std::string_view path);

// Sends to an address of the caller's (the functions address) and reads the answer whole, as its
// bytes. Not configured: nothing is sent. A transport failure is `unreachable` (or
// `answer_too_large`, or `insecure_address`); every status comes back as an answer.
std::expected<net::HttpResponse, CloudError> exchange_hosted(
    std::string_view address, std::string_view publishable_key, const HostedRequest& request,
    const net::HttpClient& client = net::general_http_client());

// The same, but hands the answer back as soon as its status and headers are in.
std::expected<net::HttpStream, CloudError> open_hosted(std::string_view address,
                                                       std::string_view publishable_key,
                                                       const HostedRequest& request,
                                                       const net::HttpClient& client);

// exchange_hosted with the body decoded as UTF-8.
std::expected<HostedAnswer, CloudError> send_hosted_to(
    std::string_view address, std::string_view publishable_key, const HostedRequest& request,
    const net::HttpClient& client = net::general_http_client());

// To the project address. A GET answered 401 is sent once more with the session renewed
// (renewed_access_token), when there is one to renew.
std::expected<HostedAnswer, CloudError> send_hosted(
    const CloudSettings& settings, const HostedRequest& request,
    const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::cloud
