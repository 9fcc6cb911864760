#pragma once
// The bias of a symbol across 5m, 15m, 30m and 1h: the long pressure of the newest fresh bar of
// each timeframe, combined. Its JSON keys are snake_case, unlike the bridge's other answers.

#include <optional>
#include <string_view>

#include "base/json.hpp"
#include "domains/trading/scoring/timeframe_bias.hpp"
#include "domains/tradingview/freshness.hpp"
#include "domains/tradingview/tradingview_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tradingview {

// None when no timeframe has a fresh bar with a long pressure.
TvResult<std::optional<trading::scoring::TimeframeBias>> multi_timeframe_bias(
    runtime::AppState& state, std::string_view symbol, Now now);

// {"bias": "long"|"short", "strength_pct"}, {"bias": "neutral"}, or {"bias": "divergent",
// "short_term_long_pct", "structural_long_pct"}.
Json timeframe_bias_json(const trading::scoring::TimeframeBias& bias);

}  // namespace mirevast::tradingview
