#pragma once
// What a chat turn fetches from outside before it asks its model: the API service's analysis of
// the instrument the user talks about and web research for a question about current events, both
// at once. Research goes to the hosted function for a signed-in cloud account, else to the API
// service. Neither half fails the other or the call: each ends as not run, a result or the
// German failure text that the caller logs.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cloud/hosted_settings.hpp"
#include "domains/research/market_analysis.hpp"
#include "domains/research/research_api.hpp"
#include "domains/research/search_results.hpp"
#include "net/http_client.hpp"

namespace mirevast::research {

struct CloudContext {
  const cloud::CloudSettings& settings;
  std::string_view access_token;
};

// None: the half did not run.
using ResearchOutcome = std::optional<std::expected<std::vector<WebSearchResult>, std::string>>;
using MarketOutcome = std::optional<std::expected<MarketAnalysis, std::string>>;

struct MarketAndResearchRequest {
  std::string_view query;  // the user's message, sent as it stands
  bool run_research = false;
  std::optional<CloudContext> cloud;
  std::optional<std::string_view> symbol;  // the market half runs only with one
};

// Returns when both halves are done; the two requests are in flight together.
std::pair<ResearchOutcome, MarketOutcome> fetch_market_and_research(
    const ApiService& service, const MarketAndResearchRequest& request,
    const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::research
