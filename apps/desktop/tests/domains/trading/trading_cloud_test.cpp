// The cloud twins of the candle import and the analysis, signed in to the loopback hosted
// backend: the candles sent in calls of at most 5,000 with their time and a null volume, the
// newest 50 of the account's organisation read back and rated, another organisation's candles
// never counted, and the sign-in asked for before anything is read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/hosted/trading_functions.hpp"
#include "support/hosted_profile.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::trading {
namespace {

namespace fs = std::filesystem;

class TradingCloudTest : public testing::HostedProfileTest {
 protected:
  void SetUp() override {
    HostedProfileTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    testing::serve_trading_functions(backend);
    backend.add_organization("org-a", "A GmbH");
    backend.add_organization("org-b", "B GmbH");
    backend.add_membership(backend.add_user({.email = "a@example.test", .password = "pw-a-1234"}),
                           "org-a");
    backend.add_membership(backend.add_user({.email = "b@example.test", .password = "pw-b-1234"}),
                           "org-b");
  }

  // `n` candles a minute apart from 2024-07-01 on; the first `bearish` close at their low.
  fs::path candle_file(int n, int bearish, bool with_volume = true) {
    std::string text =
        with_volume ? "date,open,high,low,close,volume\n" : "date,open,high,low,close\n";
    for (int i = 0; i < n; ++i) {
      char line[80];
      std::snprintf(line, sizeof line, "2024-07-%02d %02d:%02d,100,110,100,%d%s\n", 1 + i / 1440,
                    i / 60 % 24, i % 60, i < bearish ? 100 : 110, with_volume ? ",7" : "");
      text += line;
    }
    const fs::path path = live.data_dir() / "candles.csv";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }

  Json import(const fs::path& path, std::string_view timeframe = "5m") {
    return commands.call(
        "import_market_data_csv_cloud",
        {{"instrument", "ES"}, {"timeframe", timeframe}, {"sourcePath", path.string()}});
  }

  Json analyze() {
    return commands.call("analyze_instrument_cloud", {{"instrument", "ES"}, {"timeframe", "5m"}});
  }

  std::vector<testing::LoggedRequest> calls_of(std::string_view path) {
    std::vector<testing::LoggedRequest> found;
    for (auto& request : backend.requests()) {
      if (request.path() == path) {
        found.push_back(std::move(request));
      }
    }
    return found;
  }
};

TEST_F(TradingCloudTest, CandlesGoUpInCallsAndTheNewestFiftyOfTheOrganisationAreRated) {
  store_session_of("b@example.test");
  ASSERT_EQ(import(candle_file(200, 200)), Json::parse(R"({"candlesImported":200})"));
  store_session_of("a@example.test");
  ASSERT_EQ(import(candle_file(3, 0, false)), Json::parse(R"({"candlesImported":3})"));
  const auto first = calls_of("/rest/v1/rpc/import_trading_candles");
  ASSERT_EQ(first.size(), 2u);
  const Json sent = Json::parse(first.back().body);
  EXPECT_EQ(sent["org_id"], "org-a");
  EXPECT_EQ(sent["p_candles"][0],
            Json::parse(R"({"occurredAt":"2024-07-01T00:00:00Z","open":100.0,"high":110.0,)"
                        R"("low":100.0,"close":110.0,"volume":null})"));

  // 120 candles, the 70 oldest closing at their low: only the newest 50 count, and none of the
  // other organisation's (all closing at their low, and newer).
  backend.clear_requests();
  ASSERT_EQ(import(candle_file(120, 70)), Json::parse(R"({"candlesImported":120})"));
  const Json analysis = analyze();
  EXPECT_EQ(analysis["candleCount"], 50) << analysis.dump();
  EXPECT_EQ(analysis["longPressurePct"], 100.0);
  EXPECT_EQ(analysis["orderflowStatus"], "estimated_by_choice");
  const auto reads = calls_of("/rest/v1/trading_market_data");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].target,
            "/rest/v1/trading_market_data?select=id,instrument,timeframe,occurred_at,open,high,"
            "low,close,volume,source&organization_id=eq.org-a&instrument=eq.ES&timeframe=eq.5m&"
            "order=occurred_at.desc,id.asc");
  EXPECT_EQ(reads[0].header("Range"), "0-49");  // the newest 50, which a row cap may split
  EXPECT_EQ(calls_of("/rest/v1/rpc/create_trading_analysis").size(), 1u);
  EXPECT_EQ(live.integer("SELECT count(*) FROM market_data"), 0);

  // 12,000 candles: three calls, their counts summed.
  backend.clear_requests();
  EXPECT_EQ(import(candle_file(12'000, 0)), Json::parse(R"({"candlesImported":12000})"));
  const auto batches = calls_of("/rest/v1/rpc/import_trading_candles");
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(Json::parse(batches[2].body)["p_candles"].size(), 2'000u);
}

TEST_F(TradingCloudTest, SignedOutOrAWrongTimeframeSendsNothing) {
  EXPECT_EQ(import(candle_file(3, 0), "1H"),
            (Json{{"message", "Ungültiger Zeitrahmen (erlaubt: 5m, 15m, 30m, 1h)."}}));
  EXPECT_EQ(import(live.data_dir() / "missing.csv"),
            (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_EQ(analyze(), (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_TRUE(backend.requests().empty());
  store_session_of("a@example.test");
  EXPECT_EQ(analyze(), (Json{{"message",
                              "Keine Kursdaten für dieses Instrument/Zeitfenster vorhanden. Bitte "
                              "zuerst importieren."}}));
}

TEST_F(TradingCloudTest, TheAgentAsksTheCloudAndGetsTheFiguresNotAnInstruction) {
  store_session_of("a@example.test");
  const auto tool = [&](Json arguments) {
    return agent::testing::execute_tool(state, "instrument_analysis", std::move(arguments));
  };
  EXPECT_EQ(tool({{"symbol", "  "}}).message, "Welches Instrument soll ich ansehen?");
  EXPECT_EQ(
      tool({{"symbol", "ES"}}).message,
      "Keine Kursdaten für dieses Instrument/Zeitfenster vorhanden. Bitte zuerst importieren.");
  // Two of three candles close at their high: bullish, with a confidence of 8.5 shown whole.
  ASSERT_EQ(import(candle_file(3, 1), "1h"), Json::parse(R"({"candlesImported":3})"));
  const agent::ToolOutcome outcome = tool({{"symbol", "ES"}});
  EXPECT_EQ(outcome.status, agent::OutcomeStatus::ok);
  EXPECT_EQ(outcome.message,
            "ES über 1h: bullish (9 % Zuversicht, 3 Kerzen, Datenlage: estimated_by_choice).");
  EXPECT_EQ(outcome.evidence["candle_count"], 3);
  EXPECT_EQ(outcome.evidence["store"], "cloud");
  EXPECT_EQ(outcome.evidence["mode"], "estimated");
  EXPECT_EQ(calls_of("/rest/v1/rpc/create_trading_analysis").size(), 1u);
  EXPECT_EQ(tool({{"symbol", "ES"}, {"timeframe", " 1h"}}).message,
            "Ungültiger Zeitrahmen (erlaubt: 5m, 15m, 30m, 1h).");
}

}  // namespace
}  // namespace mirevast::trading
