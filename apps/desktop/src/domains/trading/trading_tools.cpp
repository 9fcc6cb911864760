#include "domains/trading/trading_tools.hpp"

#include <fmt/core.h>

#include <cmath>

#include "domains/trading/trading_cloud.hpp"
#include "domains/trading/trading_error_commands.hpp"
#include "tools/argument_readers.hpp"
#include "tools/cloud_access.hpp"

namespace mirevast::agent {

namespace {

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

std::expected<ToolOutcome, std::string> instrument_analysis_arm(const ArmInput& input) {
  const std::string symbol = argument_text(input.call.arguments, "symbol");
  const std::string timeframe =
      optional_argument_text(input.call.arguments, "timeframe").value_or("1h");
  auto analysis = trading::analyze_cloud_instrument(
      input.cloud->settings, input.cloud->session.access_token.view(), symbol, timeframe);
  if (!analysis) {
    return failed_outcome(trading::to_failure(analysis.error()).message);
  }
  return ok_outcome(fmt::format("{} über {}: {} ({} % Zuversicht, {} Kerzen, Datenlage: {}).",
                                analysis->instrument, analysis->timeframe, analysis->momentum,
                                std::llround(analysis->confidence_pct), analysis->candle_count,
                                trading::orderflow_status_text(analysis->orderflow_status)),
                    analysis_evidence(*analysis));
}

}  // namespace mirevast::agent
