#pragma once
// The news provider's connection in the settings and the economic calendar it serves: which
// provider is chosen and whether its key is stored, choosing and forgetting it, and the events
// of a range of days. Only Finnhub can fetch events.

#include <chrono>
#include <string_view>

#include "commands/registry.hpp"
#include "domains/news/finnhub_calendar.hpp"

namespace mirevast::news {

void register_news_settings_commands(commands::CommandRegistry& registry);

// The body of list_upcoming_news_events against a calendar service at `base_url`.
commands::Outcome upcoming_news_events(const commands::Call& call, std::string_view base_url);

}  // namespace mirevast::news
