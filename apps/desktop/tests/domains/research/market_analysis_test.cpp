// The market analysis reply read whole or rejected whole.

#include "domains/research/market_analysis.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::research {
namespace {

// Replies are assembled from three replaceable pieces, the current price, the timeframes and the
// top-level fields, around a fixed confluence part. A test can therefore break one piece while the
// rest stays valid, and the reader must answer with the full analysis or an error.
std::string reply(std::string current, std::string timeframes = "{}",
                  std::string top = R"("symbol":"EURUSD")") {
  return "{" + top + R"(,"market":{"displaySymbol":"EUR/USD","current":)" + current +
         R"(,"timeframes":)" + timeframes +
         R"(,"confluence":{"timeframesAnalyzed":2,"uptrendCount":3,"downtrendCount":-1,)"
         R"("rangeCount":0}}})";
}

constexpr const char* kCurrent = R"({"latestPrice":null,"freshness":"live","dataAgeSeconds":-5})";

TEST(MarketAnalysis, AWholeReplyReads) {
  // The space before the reply and the newline after it are allowed; other trailing text is not,
  // as the next test shows.
  const auto analysis = read_market_analysis(
      " " +
      reply(kCurrent,
            R"({"15m":{"latestClose":1,"rsi14":null,"structure":{"trend":"up","recentHigh":2}},)"
            R"("2h":[1]})") +
      "\n");
  ASSERT_TRUE(analysis) << analysis.error();
  EXPECT_FALSE(analysis->market.current.latest_price);
  EXPECT_EQ(analysis->market.current.data_age_seconds, -5);
  // The reply's 2h entry is not even an object, yet the reply is accepted, so unknown timeframe
  // names are skipped without checking their content.
  EXPECT_FALSE(analysis->market.timeframes.one_hour);
  ASSERT_TRUE(analysis->market.timeframes.fifteen_minutes);
  EXPECT_EQ(analysis->market.timeframes.fifteen_minutes->structure.recent_high, 2.0);
  // Three uptrends out of two analysed timeframes is accepted: the counts are read as sent and not
  // checked against each other.
  EXPECT_EQ(analysis->market.confluence.uptrend_count, 3);
  EXPECT_EQ(market_analysis_request("EURUSD"), R"({"symbol":"EURUSD"})");
}

TEST(MarketAnalysis, OneBrokenRuleRejectsTheReply) {
  // An age must be written as an integer, so 12.0 and 1e1 fail although their values are whole,
  // and 9223372036854775808 is one past the signed 64-bit maximum. A timeframe needs both
  // latestClose and structure, and a repeated key is refused.
  const std::string broken[] = {
      reply(R"({"freshness":"live","dataAgeSeconds":12.0})"),
      reply(R"({"freshness":"live","dataAgeSeconds":1e1})"),
      reply(R"({"freshness":"live","dataAgeSeconds":9223372036854775808})"),
      reply(R"({"freshness":null,"dataAgeSeconds":1})"),
      reply(kCurrent, R"({"15m":{"latestClose":1}})"),
      reply(kCurrent, R"({"5m":{"structure":{"trend":"up"}}})"),
      reply(kCurrent, R"({"1h":{"latestClose":"1","structure":{"trend":"up"}}})"),
      reply(kCurrent, "{}", R"("symbol":"EURUSD","symbol":"GBPUSD")"),
      reply(kCurrent) + " x",
      R"({"symbol":"EURUSD","market":null})",
      R"({"symbol":"EURUSD"})",
  };
  for (const std::string& body : broken) {
    EXPECT_FALSE(read_market_analysis(body)) << body;
  }
}

}  // namespace
}  // namespace mirevast::research
