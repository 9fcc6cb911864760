// What a chart alert's payload becomes: the figures sent or derived (never made up), where the
// bar came from, how complete it is, the ranked levels and the pressure; and which payloads are
// refused whole.

#include "domains/tradingview/footprint_payload.hpp"

#include <gtest/gtest.h>

namespace mirevast::tradingview {
namespace {

// Follows a payload through its two steps: read_footprint_payload accepts or refuses the JSON as a
// whole, and footprint_from_payload turns what was read into figures, source, quality, levels and
// pressure, or into nothing when the bar lacks a price. The helper parsed() takes both steps with
// this candle plus the members a test adds, while refusal() takes only the first. The candle
// closes at 11 between 8 and 12, which is 0.75 of the range and part of each pressure score built
// on it.
constexpr std::string_view kCandle = R"("bar":{"open":10,"high":12,"low":8,"close":11})";

// The members are pasted behind the bar, so they must be empty or begin with a comma. After a
// failure a default bar is returned, so the caller's own checks still run.
ParsedFootprint parsed(std::string_view members) {
  const Json payload = Json::parse("{" + std::string(kCandle) + std::string(members) + "}");
  auto raw = read_footprint_payload(payload);
  // The streamed error is evaluated only when the check fails, which is the only time there is
  // one.
  EXPECT_TRUE(raw) << raw.error();
  auto bar = raw ? footprint_from_payload(*raw) : std::nullopt;
  EXPECT_TRUE(bar) << members;
  return bar.value_or(ParsedFootprint{});
}

std::string refusal(std::string_view payload) {
  auto raw = read_footprint_payload(Json::parse(payload));
  // "read" stands for an accepted payload, so a test for a refusal only has to see some other
  // text.
  return raw ? "read" : raw.error();
}

TEST(FootprintPayload, FiguresAreDerivedOnlyFromWhatWasSent) {
  using F = std::optional<double>;
  const F none;
  // Total and delta need both volumes, and the percentages need a total above zero: two zero
  // volumes still give a delta of 0 but no percentages. A total sent as 0 is kept although the
  // volumes add up to 1,000. In the last case the percentage follows the delta that was sent, -5 /
  // 1000 * 100 = -0.5. That case alone also sends poc, vah and val, and it alone is "available".
  const struct {
    const char* footprint;
    F total, delta, delta_percent, buy_percent, sell_percent;
    const char* quality;
  } cases[] = {
      {R"({"buy_volume":600,"sell_volume":400})", 1000, 200, 200.0 / 1000 * 100, 600.0 / 1000 * 100,
       400.0 / 1000 * 100, "partial"},
      {R"({"buy_volume":0,"sell_volume":0})", 0, 0, none, none, none, "partial"},
      {R"({"buy_volume":600,"sell_volume":400,"total_volume":0})", 0, 200, none, none, none,
       "partial"},
      {R"({"buy_volume":600})", none, none, none, none, none, "partial"},
      {R"({})", none, none, none, none, none, "partial"},
      // a given value stands even where it disagrees
      {R"({"buy_volume":600,"sell_volume":400,"delta":-5,"buy_percent":1,"poc":1,"vah":2,"val":0})",
       1000, -5, -5.0 / 1000 * 100, 1, 400.0 / 1000 * 100, "available"},
  };
  for (const auto& c : cases) {
    const FootprintFigures f = parsed(std::string(R"(,"footprint":)") + c.footprint).figures;
    EXPECT_EQ(f.total_volume, c.total) << c.footprint;
    EXPECT_EQ(f.delta, c.delta) << c.footprint;
    EXPECT_EQ(f.delta_percent, c.delta_percent) << c.footprint;
    EXPECT_EQ(f.buy_percent, c.buy_percent) << c.footprint;
    EXPECT_EQ(f.sell_percent, c.sell_percent) << c.footprint;
    EXPECT_EQ(parsed(std::string(R"(,"footprint":)") + c.footprint).data_quality, c.quality);
  }
  // Null counts as no footprint at all and gives "unavailable", whereas the empty object above is
  // still "partial".
  const ParsedFootprint bare = parsed(R"(,"footprint":null)");
  EXPECT_EQ(bare.data_quality, "unavailable");
  EXPECT_EQ(bare.figures.volume, std::nullopt);
  EXPECT_EQ(bare.figures.buy_volume, std::nullopt);
  EXPECT_EQ(bare.footprint_source, kEstimatedSource);
}

TEST(FootprintPayload, OnlyTheExactNativeSourceCountsAsNative) {
  // A full set of figures, so that the source is the only thing that differs between the cases.
  const std::string complete = R"("buy_volume":1,"sell_volume":1,"poc":1,"vah":2,"val":0)";
  const ParsedFootprint native =
      parsed(R"(,"footprint":{"source":"tradingview_native",)" + complete + "}");
  EXPECT_EQ(native.footprint_source, kNativeSource);
  EXPECT_EQ(native.data_quality, "available");
  for (const char* source : {R"("TradingView_Native")", R"(" tradingview_native")", "null"}) {
    EXPECT_EQ(parsed(std::string(R"(,"footprint":{"source":)") + source + "," + complete + "}")
                  .footprint_source,
              kEstimatedSource)
        << source;
  }
}

TEST(FootprintPayload, LevelsAreRankedPerSideStrongestFirst) {
  const ParsedFootprint bar =
      parsed(R"(,"imbalances":{"sell_count":3,"strongest_sell_price":99,"levels":[)"
             R"({"side":"buy","price":1},{"side":"buy","price":2,"strength":2.5},)"
             R"({"side":"buy","price":3,"strength":2.5},{"side":"buy","price":4,"strength":1},)"
             R"({"side":"buy","price":5,"strength":-1},{"side":"BUY","price":6,"strength":9},)"
             R"({"side":"","price":7}]})");
  // A level without a strength ranks below 1 and above -1, as if it were 0, and equal strengths
  // stay in the order sent. Sides other than the exact buy and sell are dropped. No sell level was
  // sent, so the strongest sell price fills in as rank 0 without a strength.
  const std::vector<RankedImbalance> expected = {
      {"buy", 2, 2.5, 0},          {"buy", 3, 2.5, 1}, {"buy", 4, 1, 2},
      {"buy", 1, std::nullopt, 3}, {"buy", 5, -1, 4},  {"sell", 99, std::nullopt, 0},
  };
  EXPECT_EQ(bar.levels, expected);
  // Close 11 in 8..12 gives 0.75, the levels 5 of 6 buys; no footprint.
  EXPECT_DOUBLE_EQ(*bar.figures.long_pressure_score, (0.75 + 5.0 / 6) / 2 * 100);

  const ParsedFootprint counted =
      parsed(R"(,"imbalances":{"buy_count":3,"strongest_buy_price":101.5})");
  EXPECT_EQ(counted.levels, (std::vector<RankedImbalance>{{"buy", 101.5, std::nullopt, 0}}));
  EXPECT_DOUBLE_EQ(*counted.figures.long_pressure_score, (0.75 + 1) / 2 * 100);
  // A count without a price cannot become a level.
  EXPECT_TRUE(parsed(R"(,"imbalances":{"buy_count":3})").levels.empty());
}

TEST(FootprintPayload, PressureFromTheCandleAloneOrNone) {
  const ParsedFootprint candle = parsed("");
  EXPECT_EQ(candle.figures.long_pressure_score, 75);
  EXPECT_EQ(candle.figures.short_pressure_score, 25);
  EXPECT_EQ(candle.ticker_id, std::nullopt);

  auto flat = read_footprint_payload(
      Json::parse(R"({"ticker_id":"CME:ES1!","bar":{"open":1,"high":1,"low":1,"close":1}})"));
  ASSERT_TRUE(flat);
  const auto bar = footprint_from_payload(*flat);
  ASSERT_TRUE(bar);
  // A range of zero gives the close no position and nothing else was sent, so both scores stay
  // empty while the bar itself is still accepted.
  EXPECT_EQ(bar->figures.long_pressure_score, std::nullopt);
  EXPECT_EQ(bar->figures.short_pressure_score, std::nullopt);
  EXPECT_EQ(bar->ticker_id, "CME:ES1!");

  auto open_only = read_footprint_payload(Json::parse(R"({"bar":{"open":1,"high":2,"low":0}})"));
  ASSERT_TRUE(open_only);
  // The missing close passes the reading step and is noticed only here, where the bar is built.
  EXPECT_EQ(footprint_from_payload(*open_only), std::nullopt);
}

TEST(FootprintPayload, BadPayloadsAreRefusedWhole) {
  EXPECT_EQ(refusal(R"({"footprint":{}})"), "missing field `bar`");
  EXPECT_EQ(refusal(R"({"bar":{},"extra":[1,{"x":null}]})"), "read");  // unknown keys skipped
  // In array form the members go by position, with the bar in third place.
  EXPECT_EQ(refusal(R"([null,null,{"open":1,"high":2,"low":0,"close":1,"volume":null},null,null])"),
            "read");  // a record as an array
  // Null is fine for an optional member such as the volume above, but not for the bar, the levels,
  // a count or a level's price. Counts must be whole, not negative and fit 32 bits: 4294967296 is
  // 2^32, one more than the largest unsigned value.
  for (const char* refused : {
           R"({"bar":null})",
           R"("x")",
           R"({"bar":{},"timestamp":-1})",
           R"({"bar":{},"timestamp":1.5})",
           R"({"bar":{"open":"1"}})",
           R"({"bar":{},"footprint":{"buy_volume":"600"}})",
           R"({"bar":{},"imbalances":{"levels":null}})",
           R"({"bar":{},"imbalances":{"buy_count":null}})",
           R"({"bar":{},"imbalances":{"buy_count":-1}})",
           R"({"bar":{},"imbalances":{"buy_count":2.5}})",
           R"({"bar":{},"imbalances":{"sell_count":4294967296}})",
           R"({"bar":{},"imbalances":{"levels":[{"side":"buy"}]}})",
           R"({"bar":{},"imbalances":{"levels":[{"side":"buy","price":null}]}})",
           R"([{"open":1}])",
       }) {
    EXPECT_NE(refusal(refused), "read") << refused;
  }
}

}  // namespace
}  // namespace mirevast::tradingview
