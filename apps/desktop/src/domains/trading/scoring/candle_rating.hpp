#pragma once
// A window of candles rated by where each closed inside its own range: the mean close position
// is the bullish share, and the confidence grows with the sample (full from 20 usable candles)
// and with how alike the positions are. Candles without a range are skipped. Pure; with no
// usable candle there is no rating.

#include <optional>
#include <span>
#include <string_view>

namespace mirevast::trading::scoring {

struct OhlcCandle {
  double open = 0;  // carried along, not used
  double high = 0;
  double low = 0;
  double close = 0;
};

enum class Momentum { bullish, bearish, neutral };

// "bullish", "bearish", "neutral": the texts stored and sent.
std::string_view momentum_text(Momentum momentum);

// Percentages from 0 to 100, unrounded.
struct CandleBias {
  double bullish_pct = 0;
  double bearish_pct = 0;
  double confidence_pct = 0;
  Momentum momentum = Momentum::neutral;
};

std::optional<CandleBias> rate_candles(std::span<const OhlcCandle> candles);

}  // namespace mirevast::trading::scoring
