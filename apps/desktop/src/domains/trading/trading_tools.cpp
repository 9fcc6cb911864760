/*
 * Offers the cloud analysis as a tool under the trading group. The registered entry ties together
 * the argument schema, the check for a blank symbol, the need for cloud access and the function
 * that does the work. That function answers with one German sentence for the reader plus the same
 * facts as JSON evidence, or with the German failure text.
 */
#include "domains/trading/trading_tools.hpp"

#include <fmt/core.h>

#include <cmath>

#include "domains/trading/trading_cloud.hpp"
#include "domains/trading/trading_error_commands.hpp"
#include "tools/argument_readers.hpp"
#include "tools/cloud_access.hpp"

namespace mirevast::trading {

using namespace tools;

namespace {

// Keeps the confidence unrounded, while the sentence shows whole percent.
Json analysis_evidence(const trading::InstrumentAnalysis& analysis) {
  return Json{{"instrument", analysis.instrument},
              {"timeframe", analysis.timeframe},
              {"momentum", analysis.momentum},
              {"confidence_pct", analysis.confidence_pct},
              {"candle_count", analysis.candle_count},
              {"orderflow_status", trading::orderflow_status_text(analysis.orderflow_status)},
              {"mode", analysis.mode},
              {"store", "cloud"}};
}

}  // namespace

ArmResult instrument_analysis_arm(const ArmInput& input) {
  const std::string symbol = argument_text(input.call.arguments, "symbol");
  // The same default the schema's description promises. Other values are passed on, and an unknown
  // one comes back as the invalid timeframe failure.
  const std::string timeframe =
      optional_argument_text(input.call.arguments, "timeframe").value_or("1h");
  // input.cloud is dereferenced without a test; this relies on the tool being registered with
  // Needs::cloud_access.
  auto analysis = trading::analyze_cloud_instrument(
      input.cloud->settings, input.cloud->session.access_token.view(), symbol, timeframe);
  if (!analysis) {
    return failed_outcome(trading::to_failure(analysis.error()).message);
  }
  // llround rounds halves away from zero: a confidence of 66.5 reads as 67.
  return ok_outcome(fmt::format("{} über {}: {} ({} % Zuversicht, {} Kerzen, Datenlage: {}).",
                                analysis->instrument, analysis->timeframe, analysis->momentum,
                                std::llround(analysis->confidence_pct), analysis->candle_count,
                                trading::orderflow_status_text(analysis->orderflow_status)),
                    analysis_evidence(*analysis));
}

namespace {

using Ask = ArgumentCheck::Kind;

constexpr ArgumentCheck kInstrumentAnalysisChecks[] = {
    {Ask::text_blank, "symbol", "Welches Instrument soll ich ansehen?"},
};

// Every call stores an analysis in the account.
constexpr ToolSpec kInstrumentAnalysisTool = catalogue_entry(
    {"instrument_analysis", RiskTier::low_write, "trading"},
    {"analyze_instrument", "analyze_instrument_cloud",
     "get_multi_timeframe_bias list_footprint_bars get_footprint_snapshot "
     "list_tradingview_streams"},
    {"Analysiert ein Instrument über die vorhandenen Marktdaten.",
     "Marktdaten für das Symbol und das Zeitfenster.",
     "Eine Analyse mit den Daten, auf denen sie beruht, und dem Zeitfenster, "
     "für das sie gilt."},
    R"json({"type":"object","properties":{"symbol":{"type":"string","minLength":1},"timeframe":{"type":"string","enum":["5m","15m","30m","1h"],"description":"Ohne Angabe 1h."}},"required":["symbol"],"additionalProperties":false})json");

// Dropping the cloud need here would break instrument_analysis_arm, which uses the session
// directly.
constexpr Tool kTradingTools[] = {
    {kInstrumentAnalysisTool,
     {.needs = Needs::cloud_access,
      .checks = kInstrumentAnalysisChecks,
      .arm = instrument_analysis_arm}},
};

}  // namespace

void register_trading_tools(ToolRegistry& registry) {
  registry.add("trading", Place::hosted, kTradingTools);
}

}  // namespace mirevast::trading
