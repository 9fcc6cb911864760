#pragma once
// The events of the economic calendar between two days, asked of the connected news provider
// with its stored key: what the command of the front end and the agent's tool both answer
// with. Only Finnhub can fetch events; the days are written YYYY-MM-DD.

#include <expected>
#include <string_view>
#include <vector>

#include "domains/news/economic_event.hpp"
#include "domains/news/finnhub_calendar.hpp"
#include "domains/news/news_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::news {

// The provider's id is kept under this setting, its key as the secret "news_<provider id>".
inline constexpr std::string_view kProviderKey = "news_provider_id";
std::string news_key_name(std::string_view provider_id);

// The events in the provider's order, from a calendar service at `base_url`.
std::expected<std::vector<EconomicEvent>, NewsError> upcoming_news_events(
    runtime::AppState& state, std::string_view from, std::string_view to,
    std::string_view base_url = kFinnhubBaseUrl);

}  // namespace mirevast::news
