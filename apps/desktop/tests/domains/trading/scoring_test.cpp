// The candle rating, the bar pressure and the multi-timeframe bias on the cases that decide them:
// which signals count, the fallbacks of the delta and the range, and where the thresholds fall.

#include <gtest/gtest.h>

#include <limits>

#include "domains/trading/scoring/candle_rating.hpp"
#include "domains/trading/scoring/pressure_estimate.hpp"
#include "domains/trading/scoring/timeframe_bias.hpp"

namespace mirevast::trading::scoring {
namespace {

// Checks three scoring functions on hand-built inputs, with the expected values written out as the
// arithmetic that leads to them. The pressure estimate averages up to three signals on a scale of
// 0 to 1, from the delta, the close within the range and the level counts, and leaves out those
// without data. The timeframe bias looks for a gap between short and structural readings first and
// holds the weighted mean against its thresholds only afterwards. The candle rating averages the
// close positions and takes its confidence from sample size and spread.
PressureInputs bar(double high, double low, double close) {
  PressureInputs in;
  in.open = low;
  in.high = high;
  in.low = low;
  in.close = close;
  return in;
}

TEST(PressureEstimate, SignalsAreAveragedAndTheMajorityGivesConfidence) {
  PressureInputs all = bar(110, 100, 105);  // close mid-range: 0.5
  all.buy_volume = 600;
  // A delta of 200 over 1,000 is 0.2 on a scale of -1 to 1, which becomes (0.2 + 1) / 2 = 0.6.
  all.sell_volume = 400;  // 0.6
  all.buy_level_count = 3;
  all.sell_level_count = 1;  // 0.75
  const auto estimate = estimate_pressure(all);
  ASSERT_TRUE(estimate);
  EXPECT_DOUBLE_EQ(estimate->long_pct, (0.6 + 0.5 + 0.75) / 3 * 100);
  EXPECT_DOUBLE_EQ(estimate->short_pct, 100 - estimate->long_pct);
  EXPECT_DOUBLE_EQ(estimate->confidence_pct, 2.0 / 3 * 100);  // the half takes no side

  // High equals low, so the close gives no signal and two remain. The even volumes take no side
  // but stay in the divisor: one of two makes 50.
  PressureInputs two = bar(0, 0, 0);
  two.buy_volume = 1;
  two.sell_volume = 1;      // 0.5
  two.buy_level_count = 7;  // 1.0
  EXPECT_DOUBLE_EQ(estimate_pressure(two)->confidence_pct, 50);
}

TEST(PressureEstimate, EmptyVolumesSilenceTheDeltaAndAFlatBarHasNoClose) {
  PressureInputs none = bar(100, 100, 100);
  none.buy_volume = 0;
  none.sell_volume = 0;
  // A delta is given, yet two volumes of zero silence it, and the flat bar adds nothing, so no
  // signal is left to average.
  none.delta = 50;
  EXPECT_EQ(estimate_pressure(none), std::nullopt);
  EXPECT_EQ(estimate_pressure(bar(100, 101, 100)), std::nullopt);  // high below low

  PressureInputs close_only = bar(110, 100, 110);
  close_only.buy_volume = 0;
  close_only.sell_volume = 0;
  // If this delta counted, it would pull the result below the 100 that the close at the high gives
  // alone.
  close_only.delta = -50;
  const auto top = estimate_pressure(close_only);
  ASSERT_TRUE(top);
  EXPECT_DOUBLE_EQ(top->long_pct, 100);
  EXPECT_DOUBLE_EQ(top->confidence_pct, 100);
  // The only signal sits exactly at one half and takes no side, so none of one agrees.
  EXPECT_DOUBLE_EQ(estimate_pressure(bar(110, 100, 105))->confidence_pct, 0);
  EXPECT_DOUBLE_EQ(estimate_pressure(bar(110, 100, 130))->long_pct, 100);  // held to the range
}

TEST(PressureEstimate, TheDeltaStandsInForAMissingVolume) {
  PressureInputs half = bar(110, 100, 100);  // close at the low: 0
  // One volume without the other is not used. The delta is measured against the bar's range of 10
  // instead, and the mean of 0.75 and 0 is 37.5.
  half.buy_volume = 600;
  half.delta = 5;  // 5 / 10 → (0.5 + 1) / 2
  EXPECT_DOUBLE_EQ(estimate_pressure(half)->long_pct, (0.75 + 0) / 2 * 100);

  PressureInputs flat = bar(100, 100, 100);
  flat.delta = 1e-15;  // against ε, held at 1
  const auto full = estimate_pressure(flat);
  ASSERT_TRUE(full);
  EXPECT_DOUBLE_EQ(full->long_pct, 100);
  // Divided by ε this overflows to minus infinity, which the clamp still brings to -1 and so to a
  // share of 0.
  flat.delta = -std::numeric_limits<double>::max();
  EXPECT_DOUBLE_EQ(estimate_pressure(flat)->long_pct, 0);
}

struct BiasCase {
  std::vector<TimeframeReading> readings;
  std::optional<TimeframeBias> expected;
};

bool same(const std::optional<TimeframeBias>& a, const std::optional<TimeframeBias>& b) {
  // The index has to be compared before the visit, because std::get throws when the other side
  // holds a different alternative.
  if (a.has_value() != b.has_value() || (a && a->index() != b->index())) {
    return false;
  }
  if (!a) {
    return true;
  }
  return std::visit(
      [&](const auto& left) {
        using T = std::decay_t<decltype(left)>;
        const auto& right = std::get<T>(*b);
        if constexpr (std::is_same_v<T, DivergentBias>) {
          return left.short_term_long_pct == right.short_term_long_pct &&
                 left.structural_long_pct == right.structural_long_pct;
        } else if constexpr (std::is_same_v<T, NeutralBias>) {
          return true;
        } else {
          // Compared without a tolerance, so the expected strengths in the table are written as
          // the same weighted arithmetic instead of as rounded figures.
          return left.strength_pct == right.strength_pct;
        }
      },
      *a);
}

TEST(TimeframeBias, DivergenceComesBeforeTheThresholds) {
  using enum Timeframe;
  // The figures follow from weights of 0.15 for m5, 0.25 for m15 and m30 and 0.35 for h1, divided
  // by the weights present. m5 and m15 form the short group, m30 and h1 the structural one, and a
  // gap of 25 between them is already divergent. Means of exactly 45 and 55 are still neutral. A
  // short bias reports 100 minus the mean: 30 on m30 and 50 on m5 give 37.5, so a strength of
  // 62.5.
  const BiasCase cases[] = {
      {{}, std::nullopt},
      {{{80, m5}, {40, h1}}, DivergentBias{80, 40}},
      {{{60, m15}, {50, m30}}, NeutralBias{}},  // weighted exactly 55
      {{{70, h1}}, LongBias{70}},
      {{{30, m5}}, ShortBias{70}},
      {{{45, m5}}, NeutralBias{}},
      {{{80, m5}, {30, m15}}, NeutralBias{}},          // one group only: never divergent
      {{{65, m5}, {40, m30}}, DivergentBias{65, 40}},  // exactly 25 apart
      {{{40, m30}, {64.5, m5}}, NeutralBias{}},        // 24.5 apart, weighted 49.2
      {{{30, m30}, {50, m5}}, ShortBias{100 - (30 * 0.25 + 50 * 0.15) / (0.25 + 0.15)}},
      {{{80, m5}, {80, m15}, {40, m30}, {40, h1}}, DivergentBias{80, 40}},
      {{{90, h1}, {70, h1}}, LongBias{(90 * 0.35 + 70 * 0.35) / (0.35 + 0.35)}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(same(combine_timeframe_bias(c.readings), c.expected)) << c.readings.size();
  }
}

TEST(TimeframeBias, TimeframeTextsAreExact) {
  for (const char* text : {"5m", "15m", "30m", "1h"}) {
    const auto timeframe = timeframe_from_text(text);
    ASSERT_TRUE(timeframe) << text;
    EXPECT_EQ(timeframe_text(*timeframe), text);
  }
  // No other spelling is accepted, not even 60m, which means the same length as 1h.
  for (const char* text : {"5M", " 5m", "1d", "60m", ""}) {
    EXPECT_EQ(timeframe_from_text(text), std::nullopt) << text;
  }
}

struct RatingCase {
  const char* name;
  std::vector<OhlcCandle> candles;
  std::optional<CandleBias> expected;
};

std::vector<OhlcCandle> repeated(OhlcCandle candle, std::size_t n) {
  return std::vector<OhlcCandle>(n, candle);
}

TEST(CandleRating, CloseTheRangeSampleAndSpreadDecide) {
  using enum Momentum;
  // The values are open, high, low and close. The open of 0 lies outside the range and does not
  // enter the expected ratings.
  std::vector<OhlcCandle> with_flat = repeated({0, 110, 100, 110}, 2);
  with_flat.push_back({0, 100, 100, 100});  // no range: not part of the sample
  // Confidence is 30 points for the sample, full at 20 candles, plus 70 for consistency, which
  // falls to nothing at a spread of one half. One candle gives 1/20 * 30 + 70 = 71.5. In "flat
  // skipped" two candles count, hence 0.1 * 0.3; counting the flat one would make it 0.15.
  const RatingCase cases[] = {
      {"empty", {}, std::nullopt},
      {"all flat", repeated({0, 100, 100, 100}, 5), std::nullopt},
      {"high below low", {{0, 99, 100, 100}}, std::nullopt},
      {"one at its high", {{0, 110, 100, 110}}, CandleBias{100, 0, 71.5, bullish}},
      {"above its high", {{0, 110, 100, 130}}, CandleBias{100, 0, 71.5, bullish}},
      {"twenty mid-range", repeated({0, 110, 100, 105}, 20), CandleBias{50, 50, 100, neutral}},
      {"flat skipped", with_flat, CandleBias{100, 0, (0.1 * 0.3 + 0.7) * 100, bullish}},
      // positions 0 and 1: mean one half, spread one half, no consistency
      {"split", {{0, 110, 100, 100}, {0, 110, 100, 110}}, CandleBias{50, 50, 3, neutral}},
      {"exactly 45", {{0, 200, 100, 145}}, CandleBias{45, 55, 71.5, neutral}},
      {"below 45", {{0, 200, 100, 140}}, CandleBias{40, 60, 71.5, bearish}},
  };
  for (const auto& c : cases) {
    const auto got = rate_candles(c.candles);
    // Ends the test on a mismatch, so below this point c.expected holds a value whenever got does.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) {
      EXPECT_NEAR(got->bullish_pct, c.expected->bullish_pct, 1e-9) << c.name;
      EXPECT_NEAR(got->bearish_pct, c.expected->bearish_pct, 1e-9) << c.name;
      EXPECT_NEAR(got->confidence_pct, c.expected->confidence_pct, 1e-9) << c.name;
      EXPECT_EQ(got->momentum, c.expected->momentum) << c.name;
    }
  }
  EXPECT_EQ(momentum_text(bearish), "bearish");
}

}  // namespace
}  // namespace mirevast::trading::scoring
