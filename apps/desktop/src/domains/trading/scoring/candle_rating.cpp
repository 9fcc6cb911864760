/*
 * Reduces candles to their close positions between 0 (at the low) and 1 (at the high), then
 * derives direction from the mean and confidence from count and spread.
 */
#include "domains/trading/scoring/candle_rating.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mirevast::trading::scoring {

namespace {

std::vector<double> close_positions(std::span<const OhlcCandle> candles) {
  std::vector<double> positions;
  positions.reserve(candles.size());
  for (const auto& c : candles) {
    const double range = c.high - c.low;
    // Skipping flat candles avoids a division by zero; the clamp handles a close outside its
    // range.
    if (range > 0) {
      positions.push_back(std::clamp((c.close - c.low) / range, 0.0, 1.0));
    }
  }
  return positions;
}

// Exactly 45 and 55 are still neutral.
Momentum momentum_of(double bullish_pct) {
  if (bullish_pct > 55) {
    return Momentum::bullish;
  }
  return bullish_pct < 45 ? Momentum::bearish : Momentum::neutral;
}

}  // namespace

std::string_view momentum_text(Momentum momentum) {
  switch (momentum) {
    case Momentum::bullish:
      return "bullish";
    case Momentum::bearish:
      return "bearish";
    case Momentum::neutral:
      break;
  }
  return "neutral";
}

std::optional<CandleBias> rate_candles(std::span<const OhlcCandle> candles) {
  const auto positions = close_positions(candles);
  if (positions.empty()) {
    return std::nullopt;
  }
  const auto k = static_cast<double>(positions.size());
  double sum = 0;
  for (const double p : positions) {
    sum += p;
  }
  const double mean = sum / k;
  double squares = 0;
  for (const double p : positions) {
    squares += (p - mean) * (p - mean);
  }
  const double spread = std::sqrt(squares / k);
  const double bullish = std::clamp(mean * 100, 0.0, 100.0);
  const double sample = std::min(1.0, k / 20);
  // Values between 0 and 1 have a standard deviation of at most 0.5, so doubling it spans the
  // whole scale. Ten candles all closing at 0.8 give sample 0.5 and consistency 1, hence
  // confidence 85.
  const double consistency = std::clamp(1 - 2 * spread, 0.0, 1.0);
  return CandleBias{bullish, 100 - bullish, (sample * 0.3 + consistency * 0.7) * 100,
                    momentum_of(bullish)};
}

}  // namespace mirevast::trading::scoring
