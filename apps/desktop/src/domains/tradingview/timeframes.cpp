/*
 * Leaves the reading of timeframe texts to the scoring code's timeframe_from_text, so both
 * functions here accept exactly the same texts.
 */
#include "domains/tradingview/timeframes.hpp"

#include "domains/trading/scoring/timeframe_bias.hpp"

namespace mirevast::tradingview {

using trading::scoring::Timeframe;

TvResult<void> validate_timeframe(std::string_view timeframe) {
  if (!trading::scoring::timeframe_from_text(timeframe)) {
    return std::unexpected(tradingview_error(TradingViewError::Kind::invalid_timeframe));
  }
  return {};
}

std::chrono::seconds stale_after(std::string_view timeframe) {
  using std::chrono::seconds;
  const auto known = trading::scoring::timeframe_from_text(timeframe);
  if (!known) {
    return seconds(3600);
  }
  switch (*known) {
    // Three bars of five minutes: 3 * 5 * 60 = 900.
    case Timeframe::m5:
      return seconds(900);
    case Timeframe::m15:
      return seconds(2700);
    case Timeframe::m30:
      return seconds(5400);
    case Timeframe::h1:
      return seconds(10800);
  }
  // Left for a Timeframe value without a case above, which gets the same hour as an unknown text.
  return seconds(3600);
}

}  // namespace mirevast::tradingview
