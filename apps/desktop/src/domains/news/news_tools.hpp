#pragma once
// The agent's tool over the economic calendar: the upcoming events of the connected news
// provider between two days, today and a week on when the call names none.

#include "tools/tool_registry.hpp"

namespace mirevast::news {

// The most events a call hands the model; its count still tells how many there are.
inline constexpr std::size_t kMostListedEvents = 30;

void register_news_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::news
