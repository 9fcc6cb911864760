/*
 * Reads the newest stored bar of each of four timeframes, keeps the long pressure of those that
 * are fresh, and leaves the weighing to combine_timeframe_bias. The scores were computed when the
 * bars were made; nothing is estimated again here.
 */
#include "domains/tradingview/multi_timeframe_bias.hpp"

#include <array>
#include <vector>

#include "base/try.hpp"
#include "domains/tradingview/tradingview_access.hpp"
#include "domains/tradingview/tradingview_store.hpp"

namespace mirevast::tradingview {

namespace {

using namespace trading::scoring;

constexpr std::array kBiasTimeframes = {Timeframe::m5, Timeframe::m15, Timeframe::m30,
                                        Timeframe::h1};

// Builds the JSON of each case of the bias.
struct BiasJson {
  Json operator()(const LongBias& bias) const {
    return Json{{"bias", "long"}, {"strength_pct", bias.strength_pct}};
  }
  Json operator()(const ShortBias& bias) const {
    return Json{{"bias", "short"}, {"strength_pct", bias.strength_pct}};
  }
  Json operator()(const NeutralBias&) const { return Json{{"bias", "neutral"}}; }
  Json operator()(const DivergentBias& bias) const {
    return Json{{"bias", "divergent"},
                {"short_term_long_pct", bias.short_term_long_pct},
                {"structural_long_pct", bias.structural_long_pct}};
  }
};

}  // namespace

TvResult<std::optional<TimeframeBias>> multi_timeframe_bias(runtime::AppState& state,
                                                            std::string_view symbol, Now now) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  // One connection is taken before the loop and serves the reads of all timeframes.
  MIREVAST_TRY(auto connection, connection_of(state));
  std::vector<TimeframeReading> readings;
  for (const Timeframe timeframe : kBiasTimeframes) {
    const std::string_view text = timeframe_text(timeframe);
    MIREVAST_TRY(const auto bar,
                 from_result(latest_footprint_bar(connection.get(), scope, symbol, text)));
    // A timeframe without a usable bar is left out rather than counted as neutral, so the bias can
    // rest on fewer than four readings. A failed read, by contrast, ends the whole call with its
    // error.
    if (!bar || !bar->figures.long_pressure_score || !is_fresh_for_bias(*bar, text, now)) {
      continue;
    }
    readings.push_back({*bar->figures.long_pressure_score, timeframe});
  }
  return combine_timeframe_bias(readings);
}

Json timeframe_bias_json(const TimeframeBias& bias) {
  // The visitor needs an overload for each case of the bias; a new case that none accepts does not
  // compile.
  return std::visit(BiasJson{}, bias);
}

}  // namespace mirevast::tradingview
