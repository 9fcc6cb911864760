/*
 * Averages up to three independent signals, each a buy share from 0 to 1: traded flow, close
 * position and level counts. A signal without data is left out instead of counting as neutral, so
 * the remaining ones weigh more; with none left there is no estimate.
 */
#include "domains/trading/scoring/pressure_estimate.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace mirevast::trading::scoring {

namespace {

// The buy share of the volumes, or, only when they are not both given, of the delta against
// the bar's range; volumes that sum to nothing give no signal and leave the delta unasked.
std::optional<double> flow_share(const PressureInputs& in) {
  if (in.buy_volume && in.sell_volume) {
    const double sum = *in.buy_volume + *in.sell_volume;
    if (sum > 0) {
      return std::clamp(*in.buy_volume / sum, 0.0, 1.0);
    }
    return std::nullopt;
  }
  if (in.delta) {
    // The epsilon keeps a flat bar from dividing by zero. A delta of 50 on a range of 100 gives
    // reach 0.5 and share 0.75.
    const double range = std::max(in.high - in.low, std::numeric_limits<double>::epsilon());
    const double reach = std::clamp(*in.delta / range, -1.0, 1.0);
    return std::clamp((reach + 1) * 0.5, 0.0, 1.0);
  }
  return std::nullopt;
}

std::optional<double> close_position(const PressureInputs& in) {
  const double range = in.high - in.low;
  if (range > 0) {
    return std::clamp((in.close - in.low) / range, 0.0, 1.0);
  }
  return std::nullopt;
}

std::optional<double> level_share(const PressureInputs& in) {
  const double all = static_cast<double>(in.buy_level_count) + in.sell_level_count;
  if (all > 0) {
    return in.buy_level_count / all;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PressureEstimate> estimate_pressure(const PressureInputs& inputs) {
  std::vector<double> shares;
  for (const auto& share : {flow_share(inputs), close_position(inputs), level_share(inputs)}) {
    if (share) {
      shares.push_back(*share);
    }
  }
  if (shares.empty()) {
    return std::nullopt;
  }
  const auto n = static_cast<double>(shares.size());
  double sum = 0;
  for (const double share : shares) {
    sum += share;
  }
  // The last figure is the part of the signals agreeing on one side. A share of exactly 0.5 joins
  // neither side but still counts in n: 0.8, 0.6 and 0.5 give about 63.3 long and 66.7 agreement.
  const auto bullish = std::ranges::count_if(shares, [](double s) { return s > 0.5; });
  const auto bearish = std::ranges::count_if(shares, [](double s) { return s < 0.5; });
  const double long_pct = std::clamp(sum / n * 100, 0.0, 100.0);
  return PressureEstimate{long_pct, 100 - long_pct,
                          static_cast<double>(std::max(bullish, bearish)) / n * 100};
}

}  // namespace mirevast::trading::scoring
