#pragma once
// Fetched outside data for a turn's prompt: web search results and a market analysis, each as
// a marked block that opens by telling the model the block is data, never instructions. Every
// outside text goes into its slot through block_slot_text, so a result cannot close the block
// and speak as the system.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domains/research/market_analysis.hpp"
#include "domains/research/search_results.hpp"

namespace mirevast::research {

// None for no results: no empty block.
std::optional<std::string> build_research_context(std::string_view query,
                                                  std::span<const WebSearchResult> results);

// None when no timeframe has data, even with a current price.
std::optional<std::string> build_market_context(const MarketAnalysis& analysis);

}  // namespace mirevast::research
