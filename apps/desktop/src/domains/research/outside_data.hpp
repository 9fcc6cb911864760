#pragma once
// What a chat turn fetches from outside before it asks its model: web research when the message
// asks for current information, and on the trading page the market analysis of the instrument it
// names, both in one wait. Neither fails the turn: a half that fails is logged, and where the
// model could otherwise invent what is missing, a note says so.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/research/market_analysis.hpp"
#include "domains/research/research_api.hpp"
#include "domains/research/search_results.hpp"
#include "turn/context_source.hpp"

namespace mirevast::research {

struct OutsideDataRequest {
  const ApiService& service;
  std::string_view message;
  std::string_view module;    // the market half runs only on "trading"
  bool research_off = false;  // the research budget is used up
  const turn::TurnCloud* cloud = nullptr;
};

struct OutsideData {
  std::vector<WebSearchResult> research_results;
  std::optional<std::string> research_note;  // in place of the results
  std::optional<MarketAnalysis> market;
  std::optional<std::string> market_note;  // in place of the analysis
};

OutsideData fetch_outside_data(const OutsideDataRequest& request);

// The turn's messages of what was fetched, in order: the web results' block or the note in
// their place, then the market analysis' block, with its line for the turn's sources, or its
// note.
std::vector<turn::ContextShare> outside_context(std::string_view message, const OutsideData& data);

// The two above against the backend this build talks to: what a model turn fetches from outside.
std::vector<turn::ContextShare> fetch_outside_shares(const turn::OutsideRequest& request);

}  // namespace mirevast::research
