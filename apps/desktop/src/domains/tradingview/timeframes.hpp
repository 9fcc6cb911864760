#pragma once
// The chart timeframes the bridge takes ("5m", "15m", "30m", "1h", byte for byte), and how old
// data of each may be before it counts as stale: three bar intervals.

#include <chrono>
#include <string_view>

#include "domains/tradingview/tradingview_error.hpp"

namespace mirevast::tradingview {

// Refuses any other text ("5M", " 5m", "1d", "") with the timeframe text.
TvResult<void> validate_timeframe(std::string_view timeframe);

// 900, 2700, 5400 and 10800 seconds; an hour for any other text.
std::chrono::seconds stale_after(std::string_view timeframe);

}  // namespace mirevast::tradingview
