#include "cloud/function_post.hpp"

#include "base/unicode_space.hpp"
#include "cloud/hosted_request.hpp"
#include "net/secret_destination.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::cloud {

bool functions_configured(const CloudSettings& settings) {
  return !base::trim_white_space(settings.supabase_url).empty() &&
         !base::trim_white_space(settings.supabase_anon_key).empty() &&
         !base::trim_white_space(settings.functions_base_url).empty();
}

std::expected<FunctionReply, FunctionPostFailure> post_to_function(const CloudSettings& settings,
                                                                   std::string_view access_token,
                                                                   std::string_view path,
                                                                   std::string json_body,
                                                                   const net::HttpClient& client) {
  using Kind = FunctionPostFailure::Kind;
  if (!functions_configured(settings)) {
    return std::unexpected(FunctionPostFailure{Kind::not_configured, {}});
  }
  net::HttpRequest request;
  request.method = "POST";
  request.url = hosted_url(settings.functions_base_url, path);
  if (!net::may_carry_secret(request.url)) {
    return std::unexpected(
        FunctionPostFailure{Kind::unsafe_address, std::string(kUnsafeFunctionAddress)});
  }
  request.headers = {{"apikey", settings.supabase_anon_key},
                     {"Authorization", "Bearer " + std::string(access_token)},
                     {"Content-Type", "application/json"}};
  request.body = std::move(json_body);
  request.body_limit = net::kHostedAnswerLimit;
  auto answer = client.send(request);
  platform::wipe_string(request.headers[1].value);
  if (!answer) {
    return std::unexpected(FunctionPostFailure{Kind::transport, std::move(answer.error().message)});
  }
  return FunctionReply{answer->status, std::move(answer->body), std::move(answer->headers)};
}

}  // namespace mirevast::cloud
