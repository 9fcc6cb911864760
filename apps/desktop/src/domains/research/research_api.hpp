#pragma once
// Web research through the system's own API service: the search, a health check that says
// whether the service has its search provider, and a connection test. Every request names the
// program's version in "X-Mirevast-Client-Version"; the base address comes from the build and is
// used trimmed. Failures are the German texts the chat and the settings show as they are.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/research/market_analysis.hpp"
#include "domains/research/search_results.hpp"
#include "net/http_client.hpp"

namespace mirevast::research {

struct ApiService {
  std::string_view base_url;
  std::string_view client_version;
};

inline constexpr std::string_view kNoBackend = "Kein MIREVAST Backend konfiguriert.";

// The trimmed base followed by the path; none when the trimmed base is empty.
std::optional<std::string> research_api_url(std::string_view base_url, std::string_view path);

std::expected<std::vector<WebSearchResult>, std::string> search_web_api(
    const ApiService& service, std::string_view query,
    const net::HttpClient& client = net::general_http_client());

// The service's analysis of one instrument, sent with the signed-in user's token when there is
// one. Failures: "Marktanalyse fehlgeschlagen (404 Not Found): <reason>" and the texts above.
std::expected<MarketAnalysis, std::string> request_market_analysis(
    const ApiService& service, std::string_view symbol,
    std::optional<std::string_view> bearer_token,
    const net::HttpClient& client = net::general_http_client());

// Whether the service says its search provider is configured; false for every failure.
bool check_research_health(const ApiService& service,
                           const net::HttpClient& client = net::general_http_client());

// Whether the service accepted the test request (any 2xx).
bool test_research_api(const ApiService& service,
                       const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::research
