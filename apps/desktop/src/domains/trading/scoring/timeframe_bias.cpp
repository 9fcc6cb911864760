/*
 * Converts timeframes to and from text and reduces readings to one bias. An enumerator's value is
 * the index into both the text and the weight table, so enum and tables must keep the same order
 * and length. One pass over the readings fills the weighted totals and the two group means
 * together, and the decisions follow from these.
 */
#include "domains/trading/scoring/timeframe_bias.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace mirevast::trading::scoring {

namespace {

constexpr std::array<std::string_view, 4> kTexts = {"5m", "15m", "30m", "1h"};
constexpr std::array<double, 4> kWeights = {0.15, 0.25, 0.25, 0.35};
constexpr double kDivergence = 25;
constexpr double kLongAbove = 55;
constexpr double kShortBelow = 45;

std::size_t index_of(Timeframe timeframe) {
  return static_cast<std::size_t>(timeframe);
}

bool is_short_term(Timeframe timeframe) {
  return timeframe == Timeframe::m5 || timeframe == Timeframe::m15;
}

struct Mean {
  double sum = 0;
  int count = 0;
  void add(double value) {
    sum += value;
    ++count;
  }
  double value() const { return sum / count; }
};

}  // namespace

std::optional<Timeframe> timeframe_from_text(std::string_view text) {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (kTexts[i] == text) {
      return static_cast<Timeframe>(i);
    }
  }
  return std::nullopt;
}

std::string_view timeframe_text(Timeframe timeframe) {
  return kTexts[index_of(timeframe)];
}

std::optional<TimeframeBias> combine_timeframe_bias(std::span<const TimeframeReading> readings) {
  double weighted_sum = 0;
  double weight_sum = 0;
  Mean short_term;
  Mean structural;
  for (const TimeframeReading& reading : readings) {
    const double weight = kWeights[index_of(reading.timeframe)];
    weighted_sum += reading.long_pct * weight;
    weight_sum += weight;
    (is_short_term(reading.timeframe) ? short_term : structural).add(reading.long_pct);
  }
  if (weight_sum <= 0) {
    return std::nullopt;
  }
  // Both groups need a reading, as value() divides by the count. 5m at 80 and 1h at 50 lie 30
  // apart and are divergent, though their weighted mean, 29.5 / 0.5 = 59, would be long.
  if (short_term.count > 0 && structural.count > 0 &&
      std::abs(short_term.value() - structural.value()) >= kDivergence) {
    return DivergentBias{short_term.value(), structural.value()};
  }
  // Dividing by the weights actually added allows for missing or repeated timeframes: a lone 5m
  // reading of 60 gives 9 / 0.15 = 60.
  const double weighted = weighted_sum / weight_sum;
  if (weighted > kLongAbove) {
    return LongBias{weighted};
  }
  if (weighted < kShortBelow) {
    return ShortBias{100 - weighted};
  }
  return NeutralBias{};
}

}  // namespace mirevast::trading::scoring
