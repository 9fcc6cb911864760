#include "cloud/function_post.hpp"

#include "base/unicode_space.hpp"
#include "cloud/hosted_request.hpp"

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
  HostedRequest request;
  request.method = "POST";
  request.path = std::string(path);
  request.access_token.emplace(access_token);
  request.json_body = std::move(json_body);
  auto answer =
      exchange_hosted(settings.functions_base_url, settings.supabase_anon_key, request, client);
  if (!answer) {
    if (answer.error().kind == CloudError::Kind::insecure_address) {
      return std::unexpected(
          FunctionPostFailure{Kind::unsafe_address, std::string(kUnsafeFunctionAddress)});
    }
    return std::unexpected(FunctionPostFailure{Kind::transport, std::move(answer.error().detail)});
  }
  return FunctionReply{answer->status, std::move(answer->body), std::move(answer->headers)};
}

}  // namespace mirevast::cloud
