/*
 * Decides from the user's message which outside data a chat turn needs, fetches it and turns it
 * into context messages for the model. Routing picks the web research and the instrument, one
 * blocking call fetches both halves, and each outcome is then sorted into a result, a note or only
 * a log line. The last step prefers a result over its note and puts research before market data.
 * The decisions made before the fetch are passed on to the sorting, because whether a note is
 * written depends on what else the turn asked for.
 */
#include "domains/research/outside_data.hpp"

#include <fmt/format.h>

#include "domains/research/market_and_research.hpp"
#include "domains/research/research_blocks.hpp"
#include "domains/routing/market_request.hpp"
#include "domains/routing/research_request.hpp"
#include "logging/logging.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::research {

namespace {

constexpr std::string_view kOutsideDataTarget = "mirevast::research";

constexpr std::string_view kResearchOverBudget =
    "Hinweis: Eine aktuelle Web-Recherche ist wegen des API-Nutzungslimits für diesen Zeitraum "
    "gerade nicht möglich. Sag dem Nutzer das ehrlich, statt Nachrichten zu erfinden.";
constexpr std::string_view kResearchMissing =
    "Hinweis: Die aktuelle Web-Recherche war in dieser Antwort nicht verfügbar. Erwähne keine "
    "aktuellen Nachrichten, die du nicht tatsächlich im Kontext siehst.";
constexpr std::string_view kMarketMissing =
    "Hinweis: Aktuelle Live-Marktdaten konnten für diese Antwort nicht geladen werden. Erfinde "
    "keine Kurse oder technischen Werte.";

// The outcome has two layers: an empty optional means the search did not run, an error inside it
// means it ran and failed. The layers must be tested in this order, since the error can only be
// reached through a filled optional.
void take_research(OutsideData& data, ResearchOutcome outcome, bool skipped_for_budget,
                   bool has_instrument) {
  if (!outcome) {
    if (skipped_for_budget) {
      data.research_note = std::string(kResearchOverBudget);
    }
    return;
  }
  if (!*outcome) {
    logging::warn(kOutsideDataTarget,
                  "research search failed, continuing without it: " + outcome->error());
    // Without an instrument the failure is only logged and the model gets no note about it.
    if (has_instrument) {
      data.research_note = std::string(kResearchMissing);
    }
    return;
  }
  data.research_results = std::move(**outcome);
}

// Mirrors the research half, but has no budget case: an outcome that did not run leaves neither
// data nor note.
void take_market(OutsideData& data, MarketOutcome outcome, bool ran_research) {
  if (!outcome) {
    return;
  }
  if (!*outcome) {
    logging::warn(kOutsideDataTarget,
                  "market analysis failed, continuing without it: " + outcome->error());
    // The note is written only when research ran in the same turn; a failed analysis on its own
    // leaves just the warning in the log.
    if (ran_research) {
      data.market_note = std::string(kMarketMissing);
    }
    return;
  }
  data.market = std::move(**outcome);
}

}  // namespace

OutsideData fetch_outside_data(const OutsideDataRequest& request) {
  const bool wants_research = routing::is_research_request(request.message);
  std::optional<std::string_view> instrument;
  // On other pages the instrument stays empty, which is what keeps the market half from running.
  if (request.module == "trading") {
    instrument = routing::detect_market_instrument(request.message);
  }
  // The budget flag stops research only beside an instrument. With the flag set, a news question
  // naming an instrument fetches market data alone, while the same question without one still runs
  // its search.
  const bool skip_for_budget = wants_research && instrument && request.research_off;
  const bool run_research = wants_research && !skip_for_budget;
  OutsideData data;
  // A budget skip implies an instrument, so this early return cannot swallow the over-budget note.
  if (!run_research && !instrument) {
    return data;  // nothing to fetch, and no budget skip beside an instrument to name
  }
  // Left empty without a cloud account, which sends the research to the API service. The context
  // refers to the caller's settings and does not own them.
  std::optional<CloudContext> cloud;
  if (request.cloud != nullptr) {
    cloud.emplace(request.cloud->access.settings, request.cloud->access.access_token);
  }
  auto [research, market] =
      fetch_market_and_research(request.service, {.query = request.message,
                                                  .run_research = run_research,
                                                  .cloud = cloud,
                                                  .symbol = instrument});
  take_research(data, std::move(research), skip_for_budget, instrument.has_value());
  take_market(data, std::move(market), run_research);
  return data;
}

std::vector<turn::ContextShare> outside_context(std::string_view message, const OutsideData& data) {
  std::vector<turn::ContextShare> shares;
  // The note is considered only when the builder yields no block, so results and note never both
  // reach the model.
  if (auto research = build_research_context(message, data.research_results)) {
    shares.push_back({.text = std::move(research)});
  } else if (data.research_note) {
    shares.push_back({.text = data.research_note});
  }
  // An analysis whose block comes out empty adds nothing, neither a message nor a source line.
  if (data.market) {
    if (auto market = build_market_context(*data.market)) {
      shares.push_back(
          {.text = std::move(market),
           .source = turn::SourceNote{
               "market", {fmt::format("Twelve Data Marktanalyse ({})", data.market->symbol)}}});
    }
  } else if (data.market_note) {
    shares.push_back({.text = data.market_note});
  }
  return shares;
}

std::vector<turn::ContextShare> fetch_outside_shares(const turn::OutsideRequest& request) {
  // The request keeps a reference to this local service, which works because the fetch returns
  // only after both halves are done.
  const ApiService service{build_info::kApiBaseUrl, build_info::kVersion};
  return outside_context(request.question, fetch_outside_data({.service = service,
                                                               .message = request.question,
                                                               .module = request.module,
                                                               .research_off = request.research_off,
                                                               .cloud = request.cloud}));
}

}  // namespace mirevast::research
