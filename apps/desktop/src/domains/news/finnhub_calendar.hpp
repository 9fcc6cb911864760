#pragma once
// The economic calendar of Finnhub: one GET for a range of days with the user's key in the
// "X-Finnhub-Token" header, its answer read into events or into the provider's German failure
// text. Nothing is cached; every call asks again.

#include <chrono>
#include <expected>
#include <string_view>
#include <vector>

#include "domains/news/economic_event.hpp"
#include "domains/news/news_error.hpp"
#include "net/http_client.hpp"

namespace mirevast::news {

inline constexpr std::string_view kFinnhubBaseUrl = "https://finnhub.io";

// The events from the first to the last day, in the provider's order. A network or unreadable
// answer is NewsError::network, a refusal by the service NewsError::provider.
std::expected<std::vector<EconomicEvent>, NewsError> fetch_economic_calendar(
    std::string_view api_key, std::chrono::year_month_day from, std::chrono::year_month_day to,
    std::string_view base_url = kFinnhubBaseUrl,
    const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::news
