#pragma once
// The web search of the hosted research function (the functions address followed by
// "/research"), with the signed-in user's token. Only status 200 is a success, and even then
// a reply that says it failed (an "error" text and no results, or "ok": false) is not taken
// for an empty list.

#include <expected>
#include <string_view>
#include <vector>

#include "cloud/hosted_settings.hpp"
#include "domains/research/research_error.hpp"
#include "domains/research/search_results.hpp"
#include "net/http_client.hpp"

namespace mirevast::research {

std::expected<std::vector<WebSearchResult>, ResearchError> search_web_cloud(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view query,
    const net::HttpClient& client = net::general_http_client());

// The error of a reply whose status is not 200: 401 session expired, 403 access denied,
// 5xx unreachable, any other unexpected; the detail is the reply's "error" text when the body
// reads as the function's reply, else the whole body.
ResearchError classify_research_error(int status, std::string_view body);

}  // namespace mirevast::research
