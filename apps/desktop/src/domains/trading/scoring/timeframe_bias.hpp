#pragma once
// One bias from long-pressure readings of several chart timeframes. The short timeframes
// (5m, 15m) and the structural ones (30m, 1h) are first compared as plain means: when they are
// 25 points or more apart the market is divergent; otherwise the weighted mean decides between
// long (above 55), short (below 45) and neutral. Pure.

#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace mirevast::trading::scoring {

enum class Timeframe { m5, m15, m30, h1 };

// "5m", "15m", "30m", "1h", compared byte for byte; none for any other text.
std::optional<Timeframe> timeframe_from_text(std::string_view text);
std::string_view timeframe_text(Timeframe timeframe);

struct TimeframeReading {
  double long_pct = 0;  // 0 to 100
  Timeframe timeframe = Timeframe::m5;
};

struct LongBias {
  double strength_pct;  // the weighted long percentage
};
struct ShortBias {
  double strength_pct;  // 100 minus the weighted long percentage
};
struct NeutralBias {};
struct DivergentBias {
  double short_term_long_pct;  // mean of the 5m and 15m readings
  double structural_long_pct;  // mean of the 30m and 1h readings
};

using TimeframeBias = std::variant<LongBias, ShortBias, NeutralBias, DivergentBias>;

// None for no readings. Any order, any number per timeframe.
std::optional<TimeframeBias> combine_timeframe_bias(std::span<const TimeframeReading> readings);

}  // namespace mirevast::trading::scoring
