// The joined market analysis and research request against the loopback API double: both halves
// in flight at once, each failing on its own, and which headers go where.

#include "domains/research/market_and_research.hpp"

#include <gtest/gtest.h>

#include "support/own_api_double.hpp"

namespace mirevast::research {
namespace {

using testing::OwnApiDouble;
using namespace std::chrono_literals;

// One call to fetch_market_and_research yields two results, and the tests check them separately
// along with the requests the double recorded. Each result has two layers: the outer one is empty
// when that half was not asked for, the inner one holds either data or an error text. The
// constructor makes every route succeed, so a test replaces only the answers it wants to change.
class MarketAndResearchTest : public ::testing::Test {
 protected:
  MarketAndResearchTest() {
    api.answer(OwnApiDouble::kMarket, {200, OwnApiDouble::kSampleAnalysis});
    api.answer(OwnApiDouble::kSearch, {200, OwnApiDouble::kSampleHits});
    api.answer(OwnApiDouble::kResearch, {200, OwnApiDouble::kSampleHits});
  }

  std::pair<ResearchOutcome, MarketOutcome> fetch(std::optional<CloudContext> cloud = {}) const {
    return fetch_market_and_research(service, {"Was gibt es Neues?", true, cloud, "EURUSD"});
  }

  OwnApiDouble api;
  // These three members depend on each other in order: the base address comes from api, and
  // service is built from base.
  std::string base = api.base_url();
  ApiService service{base, "0.1.61"};
};

TEST_F(MarketAndResearchTest, BothHalvesWaitTogether) {
  // Each half takes at least one second, so running them in turn would need two. The 1700ms limit
  // lies between the two cases and leaves 0.7 seconds for overhead.
  api.answer(OwnApiDouble::kMarket, {200, OwnApiDouble::kSampleAnalysis, 1s});
  api.answer(OwnApiDouble::kSearch, {200, OwnApiDouble::kSampleHits, 1s});
  const auto started = std::chrono::steady_clock::now();
  const auto [research, market] = fetch();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1700ms);
  // Both layers are checked before the value is used: the half was asked for, and it succeeded.
  ASSERT_TRUE(research && *research);
  EXPECT_EQ((*research)->size(), 1u);
  ASSERT_TRUE(market && *market) << market->error();
  EXPECT_EQ((*market)->market.display_symbol, "EUR/USD");
  const auto seen = api.requests();
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& request : seen) {
    EXPECT_EQ(request.header("X-Mirevast-Client-Version"), "0.1.61");
    EXPECT_FALSE(request.has_header("Authorization"));
  }
}

TEST_F(MarketAndResearchTest, AFailingHalfLeavesTheOtherAlone) {
  // The reason comes from message, then from error, then from the raw body when it is not JSON. A
  // 302 is reported as a failure, not followed.
  const std::tuple<int, const char*, const char*> cases[] = {
      {404, R"({"error":"e","message":"m"})", "Marktanalyse fehlgeschlagen (404 Not Found): m"},
      {404, R"({"error":"e"})", "Marktanalyse fehlgeschlagen (404 Not Found): e"},
      {404, "<html>weg</html>", "Marktanalyse fehlgeschlagen (404 Not Found): <html>weg</html>"},
      {302, "", "Marktanalyse fehlgeschlagen (302 Found): "},
  };
  for (const auto& [status, body, text] : cases) {
    api.answer(OwnApiDouble::kMarket, {status, body});
    const auto [research, market] = fetch();
    EXPECT_EQ(market->error(), text);
    EXPECT_EQ((*research)->size(), 1u);
  }
  // A 201 with a valid analysis counts as success, so now only the search half fails.
  api.answer(OwnApiDouble::kMarket, {201, OwnApiDouble::kSampleAnalysis});
  api.answer(OwnApiDouble::kSearch, {503, R"({"message":"busy"})"});
  const auto [research, market] = fetch();
  EXPECT_EQ(research->error(), "Web-Recherche fehlgeschlagen (503 Service Unavailable): busy");
  EXPECT_TRUE(*market);
}

TEST_F(MarketAndResearchTest, NothingAskedNothingSent) {
  // With research off and no symbol, both outer layers stay empty, which differs from an error.
  const auto [research, market] =
      fetch_market_and_research(service, {"q", false, std::nullopt, std::nullopt});
  EXPECT_FALSE(research);
  EXPECT_FALSE(market);
  // Here both halves are asked for, so a blank service address fills each with an error instead of
  // leaving it empty.
  const ApiService blank{"  ", "0.1.61"};
  const auto [blank_research, blank_market] =
      fetch_market_and_research(blank, {"q", true, std::nullopt, "EURUSD"});
  EXPECT_EQ(blank_research->error(), "Kein MIREVAST Backend konfiguriert.");
  EXPECT_EQ(blank_market->error(), "Kein MIREVAST Backend konfiguriert.");
  EXPECT_TRUE(api.requests().empty());
}

TEST_F(MarketAndResearchTest, ACloudAccountSendsItsTokenAndAsksTheHostedFunction) {
  // The functions address points at the double so that the hosted request is recorded there as
  // well. Its two trailing slashes must not show up in the path compared below.
  const cloud::CloudSettings settings{true, "http://backend.test", "pub", base + "//"};
  const auto [research, market] = fetch(CloudContext{settings, "tok"});
  ASSERT_TRUE(*research);
  ASSERT_TRUE(*market);
  const auto seen = api.requests();
  ASSERT_EQ(seen.size(), 2u);
  // The halves run at the same time and may arrive in either order, so requests are told apart by
  // path.
  for (const auto& request : seen) {
    EXPECT_EQ(request.header("Authorization"), "Bearer tok") << request.path;
    if (request.path == OwnApiDouble::kResearch) {
      // The hosted function gets the publishable key and no client version header; the market
      // request still goes to the API service with the same token.
      EXPECT_EQ(request.header("apikey"), "pub");
      EXPECT_FALSE(request.has_header("X-Mirevast-Client-Version"));
      EXPECT_EQ(request.body, R"({"query":"Was gibt es Neues?"})");
    } else {
      EXPECT_EQ(request.path, OwnApiDouble::kMarket);
      EXPECT_EQ(request.body, R"({"symbol":"EURUSD"})");
    }
  }
  // A key of spaces stops only the research half. The market request is still sent, bringing the
  // total from two to three.
  const cloud::CloudSettings keyless{true, "http://backend.test", "  ", base};
  const auto [unset, still_sent] = fetch(CloudContext{keyless, "tok"});
  EXPECT_EQ(unset->error(), "Cloud-Verbindung ist nicht konfiguriert.");
  EXPECT_TRUE(*still_sent);
  EXPECT_EQ(api.requests().size(), 3u);
}

}  // namespace
}  // namespace mirevast::research
