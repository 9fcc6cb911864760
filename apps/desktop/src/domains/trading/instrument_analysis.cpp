/*
 * Turns stored candles into an analysis record, lets a provider's answer overwrite the estimated
 * figures, and renders the result as JSON or as the values to be stored. rate_instrument creates
 * the record with the estimate filled in, and apply_orderflow changes that same record in place.
 * It therefore has to run before analysis_figures and instrument_analysis_json if these are to
 * show the real figures. Errors in the input come back as TradingError values, whereas a failed
 * provider only changes the status and detail.
 */
#include "domains/trading/instrument_analysis.hpp"

#include <vector>

#include "domains/trading/scoring/candle_rating.hpp"

namespace mirevast::trading {

namespace {}  // namespace

std::string_view orderflow_status_text(OrderflowStatus status) {
  switch (status) {
    case OrderflowStatus::estimated_by_choice:
      return "estimated_by_choice";
    case OrderflowStatus::not_configured:
      return "not_configured";
    case OrderflowStatus::unsupported_instrument:
      return "unsupported_instrument";
    case OrderflowStatus::provider_unavailable:
      return "provider_unavailable";
    case OrderflowStatus::real:
      break;
  }
  return "real";
}

namespace {

// Only the sign counts, without the neutral band of the candle rating: a delta of 1 is already
// bullish, while candles need more than 55 percent.
std::string_view delta_momentum(double delta) {
  if (delta > 0) {
    return "bullish";
  }
  return delta < 0 ? "bearish" : "neutral";
}

}  // namespace

std::expected<scoring::Timeframe, TradingError> validate_timeframe(std::string_view text) {
  if (const auto timeframe = scoring::timeframe_from_text(text)) {
    return *timeframe;
  }
  return std::unexpected(TradingError{TradingError::Kind::invalid_timeframe, {}});
}

std::expected<InstrumentAnalysis, TradingError> rate_instrument(
    std::string_view instrument, std::string_view timeframe,
    std::span<const MarketCandle> newest_first) {
  if (newest_first.empty()) {
    return std::unexpected(TradingError{TradingError::Kind::no_candles, {}});
  }
  std::vector<scoring::OhlcCandle> oldest_first;
  oldest_first.reserve(newest_first.size());
  for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it) {
    oldest_first.push_back({it->open, it->high, it->low, it->close});
  }
  const auto bias = scoring::rate_candles(oldest_first);
  if (!bias) {
    return std::unexpected(TradingError{TradingError::Kind::no_usable_range, {}});
  }
  InstrumentAnalysis analysis;
  analysis.instrument = instrument;
  analysis.timeframe = timeframe;
  analysis.long_pressure_pct = bias->bullish_pct;
  analysis.short_pressure_pct = bias->bearish_pct;
  analysis.momentum = scoring::momentum_text(bias->momentum);
  analysis.confidence_pct = bias->confidence_pct;
  // Counts every row given, including those without a price range that the rating skipped, so it
  // can exceed the sample behind the confidence.
  analysis.candle_count = newest_first.size();
  return analysis;
}

void apply_orderflow(InstrumentAnalysis& analysis,
                     std::expected<OrderflowSummary, OrderflowError> fetched) {
  if (!fetched) {
    // Network and provider errors share one status; only the detail text tells them apart.
    analysis.orderflow_status = fetched.error().kind == OrderflowError::Kind::not_available
                                    ? OrderflowStatus::unsupported_instrument
                                    : OrderflowStatus::provider_unavailable;
    analysis.orderflow_detail = orderflow_error_text(fetched.error());
    return;
  }
  analysis.long_pressure_pct = fetched->aggressor_buy_pct;
  analysis.short_pressure_pct = fetched->aggressor_sell_pct;
  analysis.momentum = delta_momentum(fetched->delta);
  analysis.confidence_pct = 100;
  analysis.mode = "real";
  analysis.data_source_label = "Real order flow — " + fetched->source;
  analysis.orderflow_status = OrderflowStatus::real;
  // Comes last because the move may empty the summary's strings, and the label above still reads
  // its source.
  analysis.orderflow = std::move(*fetched);
}

// Momentum, mode and label are views into `analysis`, so the figures are valid only while that
// object lives and stays unchanged; passing a temporary leaves them dangling.
AnalysisFigures analysis_figures(const InstrumentAnalysis& analysis) {
  return {analysis.long_pressure_pct,
          analysis.short_pressure_pct,
          analysis.momentum,
          analysis.confidence_pct,
          analysis.mode,
          analysis.data_source_label};
}

Json instrument_analysis_json(const InstrumentAnalysis& analysis) {
  Json out = Json::object();
  out["instrument"] = analysis.instrument;
  out["timeframe"] = analysis.timeframe;
  out["longPressurePct"] = analysis.long_pressure_pct;
  out["shortPressurePct"] = analysis.short_pressure_pct;
  out["momentum"] = analysis.momentum;
  out["confidencePct"] = analysis.confidence_pct;
  out["mode"] = analysis.mode;
  out["dataSourceLabel"] = analysis.data_source_label;
  out["candleCount"] = analysis.candle_count;
  out["orderflowStatus"] = orderflow_status_text(analysis.orderflow_status);
  out["orderflowDetail"] = or_null(analysis.orderflow_detail);
  // Without a summary the key is left out instead of being null, so a reader has to test for its
  // presence.
  if (analysis.orderflow) {
    out["orderflow"] = orderflow_summary_json(*analysis.orderflow);
  }
  return out;
}

}  // namespace mirevast::trading
