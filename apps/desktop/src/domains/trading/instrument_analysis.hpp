#pragma once
// One instrument on one timeframe rated from its latest candles (at most 50, oldest first):
// long and short pressure, momentum and confidence, marked as estimated from market movement,
// and the JSON the front end and the agent receive. Never a buy or sell instruction.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "domains/trading/market_records.hpp"
#include "domains/trading/orderflow.hpp"
#include "domains/trading/scoring/timeframe_bias.hpp"
#include "domains/trading/trading_error.hpp"

namespace mirevast::trading {

inline constexpr std::int64_t kAnalysedCandles = 50;
inline constexpr std::string_view kEstimatedLabel = "Estimated from market movement";

// estimated_by_choice: the user chose estimates; not_configured: real order flow was chosen but
// no provider can serve it; unsupported_instrument: the provider has none for the instrument;
// provider_unavailable: the provider failed; real: its summary replaced the estimate.
enum class OrderflowStatus {
  estimated_by_choice,
  not_configured,
  unsupported_instrument,
  provider_unavailable,
  real
};

std::string_view orderflow_status_text(OrderflowStatus status);

struct InstrumentAnalysis {
  std::string instrument;
  std::string timeframe;
  double long_pressure_pct = 0;
  double short_pressure_pct = 0;
  std::string momentum;
  double confidence_pct = 0;
  std::string mode = "estimated";
  std::string data_source_label = std::string(kEstimatedLabel);
  std::uint64_t candle_count = 0;
  OrderflowStatus orderflow_status = OrderflowStatus::estimated_by_choice;
  std::optional<std::string> orderflow_detail;
  std::optional<OrderflowSummary> orderflow;
};

// Exactly "5m", "15m", "30m" or "1h".
std::expected<scoring::Timeframe, TradingError> validate_timeframe(std::string_view text);

// The rating of `newest_first` (the rows as the store returns them); no rows, or none with a
// price range, is the error the user reads.
std::expected<InstrumentAnalysis, TradingError> rate_instrument(
    std::string_view instrument, std::string_view timeframe,
    std::span<const MarketCandle> newest_first);

// A provider's answer: its summary replaces the estimated figures (the candle rating only
// decided that the analysis may go on); its error is kept as the detail, the estimate stays.
void apply_orderflow(InstrumentAnalysis& analysis,
                     std::expected<OrderflowSummary, OrderflowError> fetched);

// What the analysis stores of itself.
AnalysisFigures analysis_figures(const InstrumentAnalysis& analysis);

Json instrument_analysis_json(const InstrumentAnalysis& analysis);

}  // namespace mirevast::trading
