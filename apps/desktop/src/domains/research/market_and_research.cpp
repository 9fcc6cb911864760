#include "domains/research/market_and_research.hpp"

#include <future>

#include "domains/research/research_cloud.hpp"

namespace mirevast::research {

namespace {

ResearchOutcome run_research(const ApiService& service, const MarketAndResearchRequest& request,
                             const net::HttpClient& client) {
  if (!request.run_research) {
    return std::nullopt;
  }
  if (!request.cloud) {
    return search_web_api(service, request.query, client);
  }
  auto results =
      search_web_cloud(request.cloud->settings, request.cloud->access_token, request.query, client);
  if (!results) {
    return std::unexpected(describe(results.error()));
  }
  return std::move(*results);
}

MarketOutcome run_market(const ApiService& service, const MarketAndResearchRequest& request,
                         const net::HttpClient& client) {
  std::optional<std::string_view> bearer;
  if (request.cloud) {
    bearer = request.cloud->access_token;
  }
  return request_market_analysis(service, *request.symbol, bearer, client);
}

}  // namespace

std::pair<ResearchOutcome, MarketOutcome> fetch_market_and_research(
    const ApiService& service, const MarketAndResearchRequest& request,
    const net::HttpClient& client) {
  // The client blocks per request, so the market half waits on a thread of its own while this
  // one does the research; a half that has nothing to do starts no thread.
  std::future<MarketOutcome> market;
  if (request.symbol) {
    market = std::async(std::launch::async, [&] { return run_market(service, request, client); });
  }
  ResearchOutcome research = run_research(service, request, client);
  return {std::move(research), market.valid() ? market.get() : MarketOutcome{}};
}

}  // namespace mirevast::research
