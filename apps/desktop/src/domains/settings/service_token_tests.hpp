#pragma once
// Testing the stored Vercel and Cloudflare tokens: one request each to the service's own token
// check, its answer classified into a ConnectionTestResult. Nothing is changed or kept.

#include <string_view>

#include "domains/settings/connection_test_result.hpp"
#include "net/http_client.hpp"

namespace mirevast::settings {

inline constexpr std::string_view kVercelApiBase = "https://api.vercel.com";
inline constexpr std::string_view kCloudflareApiBase = "https://api.cloudflare.com";

// From the status alone: 200 ok, 401 rejected, 403 lacking a permission, 429, 5xx.
ConnectionTestResult classify_vercel_answer(int status);
// 429 and 5xx from the status, everything else from the body's verdict.
ConnectionTestResult classify_cloudflare_answer(int status, std::string_view body);

// GET <base>/v2/user with the token as bearer. A base that would carry the token in the clear
// is not sent to.
ConnectionTestResult test_vercel_token(std::string_view token, std::string_view base,
                                       const net::HttpClient& client);
// GET <base>/client/v4/user/tokens/verify with the token as bearer; the same rule for the base.
ConnectionTestResult test_cloudflare_token(std::string_view token, std::string_view base,
                                           const net::HttpClient& client);

}  // namespace mirevast::settings
