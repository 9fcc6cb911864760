#pragma once
// One POST to a hosted function, as the research, e-mail and ranking clients send it: the three
// connection texts must be there once white space is trimmed; the request is the hosted one of
// hosted_request.hpp to the functions address, so the token and the caller's body leave this
// machine only over https, or over plain http to this machine. The body comes back as its bytes
// with the headers, for the caller to decode and judge with the status.

#include <expected>
#include <string>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "net/http_client.hpp"

namespace mirevast::cloud {

struct FunctionReply {
  int status = 0;
  std::string body;
  net::HttpHeaders headers;
};

struct FunctionPostFailure {
  enum class Kind {
    not_configured,  // a connection text is blank
    unsafe_address,  // plain http to another machine; nothing was sent
    transport,       // detail: what the HTTP client said
  };
  Kind kind;
  std::string detail;
};

// supabaseUrl, supabaseAnonKey and functionsBaseUrl all non-blank.
bool functions_configured(const CloudSettings& settings);

std::expected<FunctionReply, FunctionPostFailure> post_to_function(
    const CloudSettings& settings, std::string_view access_token, std::string_view path,
    std::string json_body, const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::cloud
