// Which outside data a chat turn fetches for its message and page, against the loopback API
// double: research when asked for, the market only on the trading page, and the notes that
// stand in for a half that failed or was skipped for the budget.

#include "domains/research/outside_data.hpp"

#include <gtest/gtest.h>

#include "support/own_api_double.hpp"

namespace mirevast::research {
namespace {

using mirevast::testing::OwnApiDouble;

// Each test passes a message and a page name to fetch_outside_data, then compares the returned
// data and notes with the paths the double received. This message asks for research and names an
// instrument, so it can set off both halves; other tests use messages that set off one or neither.
// Requests accumulate within a test, so later counts include earlier fetches.
constexpr std::string_view kBoth = "Recherchiere aktuelle Nachrichten zu EURUSD";

class OutsideDataTest : public ::testing::Test {
 protected:
  OutsideDataTest() {
    api.answer(OwnApiDouble::kMarket, {200, OwnApiDouble::kSampleAnalysis});
    api.answer(OwnApiDouble::kSearch, {200, OwnApiDouble::kSampleHits});
  }

  // Setting research_off stands for a used-up research budget.
  OutsideData fetch(std::string_view message, std::string_view module, bool research_off = false) {
    return fetch_outside_data(
        {.service = service, .message = message, .module = module, .research_off = research_off});
  }

  std::vector<std::string> paths() const {
    std::vector<std::string> seen;
    for (const auto& request : api.requests()) {
      seen.push_back(request.path);
    }
    // Both halves may arrive in either order, so the paths are sorted before comparison, and
    // expected lists must be written in sorted order too.
    std::ranges::sort(seen);
    return seen;
  }

  OwnApiDouble api;
  std::string base = api.base_url();
  research::ApiService service{base, "0.1.61"};
};

TEST_F(OutsideDataTest, ResearchWhenAskedAndTheMarketOnlyOnTheTradingPage) {
  const OutsideData trading = fetch(kBoth, "trading");
  EXPECT_EQ(paths(), (std::vector<std::string>{OwnApiDouble::kMarket, OwnApiDouble::kSearch}));
  EXPECT_EQ(trading.research_results.size(), 1u);
  ASSERT_TRUE(trading.market);
  EXPECT_EQ(trading.market->symbol, "EURUSD");
  EXPECT_FALSE(trading.research_note || trading.market_note);

  const OutsideData chat = fetch(kBoth, "chat");
  EXPECT_FALSE(chat.market);
  EXPECT_EQ(paths().size(), 3u);  // only the search

  // This message asks for no research and names no instrument, so even the trading page sends
  // nothing and the count stays at three.
  const OutsideData plain = fetch("Wie spät ist es?", "trading");
  EXPECT_TRUE(plain.research_results.empty());
  EXPECT_FALSE(plain.market || plain.research_note || plain.market_note);
  EXPECT_EQ(paths().size(), 3u);
}

TEST_F(OutsideDataTest, AUsedUpBudgetSkipsTheResearchBesideAnInstrumentAndSaysSo) {
  // The message still asks for research, but only the market path is requested and a note takes
  // the place of the results.
  const OutsideData data = fetch(kBoth, "trading", true);
  EXPECT_EQ(paths(), std::vector<std::string>{OwnApiDouble::kMarket});
  ASSERT_TRUE(data.research_note);
  EXPECT_TRUE(data.research_note->starts_with("Hinweis: Eine aktuelle Web-Recherche ist wegen"));
  EXPECT_TRUE(data.market);
}

TEST_F(OutsideDataTest, AFailedHalfLeavesANoteOnlyWhereTheOtherRan) {
  api.answer(OwnApiDouble::kMarket, {404, R"({"error":"e","message":"m"})"});
  api.answer(OwnApiDouble::kSearch, {500, "{}"});
  // Both halves were attempted and both failed, and each still leaves its own note.
  const OutsideData both = fetch(kBoth, "trading");
  ASSERT_TRUE(both.research_note && both.market_note);
  EXPECT_TRUE(both.research_note->starts_with("Hinweis: Die aktuelle Web-Recherche war"));
  EXPECT_TRUE(both.market_note->starts_with("Hinweis: Aktuelle Live-Marktdaten"));

  // When only one half was wanted, its failure leaves no note. This message wants the market
  // alone, the next one research alone.
  const OutsideData market_only = fetch("Wie steht EURUSD?", "trading");
  EXPECT_FALSE(market_only.market || market_only.market_note);
  const OutsideData research_only = fetch("Recherchiere den Markt", "chat");
  EXPECT_FALSE(research_only.research_note);
}

}  // namespace
}  // namespace mirevast::research
