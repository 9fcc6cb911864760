#pragma once
// Long and short pressure of one bar from up to three signals, each a bullish share from 0 to 1:
// the volume bought against the volume sold (or, lacking both, the delta against the range),
// where the bar closed inside its range, and the buy levels against all imbalance levels.
// Pure; where no signal can be formed there is no estimate.

#include <cstdint>
#include <optional>

namespace mirevast::trading::scoring {

struct PressureInputs {
  std::optional<double> buy_volume;
  std::optional<double> sell_volume;
  std::optional<double> delta;
  double open = 0;  // carried along, not used
  double high = 0;
  double low = 0;
  double close = 0;
  std::uint32_t buy_level_count = 0;
  std::uint32_t sell_level_count = 0;
};

// Percentages from 0 to 100, unrounded.
struct PressureEstimate {
  double long_pct = 0;
  double short_pct = 0;
  // The share of signals on the majority side; a signal of exactly one half takes no side.
  double confidence_pct = 0;
};

std::optional<PressureEstimate> estimate_pressure(const PressureInputs& inputs);

}  // namespace mirevast::trading::scoring
