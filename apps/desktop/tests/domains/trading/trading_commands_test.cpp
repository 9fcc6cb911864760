// The local candle import and instrument analysis through the dispatcher on an encrypted live
// database: a file read whole or not at all, time stamps that sort as time, the newest 50
// candles rated and the analysis stored as returned, and the shipped build's refusal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "domains/trading/trading_commands.hpp"
#include "support/databento_double.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::trading {
namespace {

namespace fs = std::filesystem;
using mirevast::testing::message_of;

// Runs the candle import and the instrument analysis against a live local database and checks both
// the JSON reply and the rows left behind. The tests build a CSV text, write it to disk, import it
// and then analyze the same instrument and timeframe, because the analysis finds only candles
// stored under exactly that pair. For real order flow the analysis is called with the address of a
// vendor double. The header below has a byte order mark, blanks, mixed case and German column
// names, all of which the import must read through.
constexpr std::string_view kHeader = "\xEF\xBB\xBF Datum ,open,HIGH,low,close,volumen\n";

// `n` five-minute candles in the day-first form from 30.06.2024 20:00 on, across midnight; the
// first `bearish` close at their low, the others at their high.
std::string candle_file(int n, int bearish) {
  std::string text(kHeader);
  for (int i = 0; i < n; ++i) {
    // Counted from midnight of 30 June, so candle 0 is 1200 (20:00) and candle 48 is 1440, which
    // becomes 00:00 on 1 July. Only one midnight is handled: from candle 336 on the clock would
    // start again on the same 1 July and repeat time stamps.
    const int minutes = 20 * 60 + 5 * i;
    const int day = minutes >= 24 * 60 ? 1 : 30;
    const int month = day == 1 ? 7 : 6;
    const int clock = minutes % (24 * 60);
    char line[80];
    std::snprintf(line, sizeof line, "%02d.%02d.2024 %02d:%02d,100,110,100,%d,%d\n", day, month,
                  clock / 60, clock % 60, i < bearish ? 100 : 110, i);
    text += line;
  }
  return text;
}

class TradingCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  // Development mode, because under production_cloud both commands are refused before they do any
  // work.
  TradingCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::development) {}

  // Each call overwrites the same file, so a path from an earlier call then leads to the new
  // content. The temporary stream closes at the end of its statement, so the bytes are written
  // before the path is returned.
  fs::path write_file(std::string_view bytes) {
    const fs::path path = live.data_dir() / "picked" / "candles.csv";
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }

  Json import(const fs::path& path, std::string_view timeframe = "5m") {
    return call("import_market_data_csv",
                {{"instrument", "ES"}, {"timeframe", timeframe}, {"sourcePath", path.string()}});
  }

  Json analyze(std::string_view instrument = "ES", std::string_view timeframe = "5m") {
    return call("analyze_instrument", {{"instrument", instrument}, {"timeframe", timeframe}});
  }
};

TEST_F(TradingCommandsTest, AFileIsImportedWholeAndAgainInPlace) {
  const fs::path path = write_file(candle_file(3, 0));
  EXPECT_EQ(import(path), Json::parse(R"({"candlesImported":3})"));
  // The second run reports 3 again although the table still holds 3 rows: the reply counts the
  // candles taken from the file, not the rows added.
  EXPECT_EQ(import(path), Json::parse(R"({"candlesImported":3})"));
  EXPECT_EQ(count("SELECT count(*) FROM market_data"), 3);
  // The day-first 30.06.2024 20:00 is stored year first and marked as UTC, with the hour
  // unchanged.
  EXPECT_EQ(live.text("SELECT occurred_at FROM market_data ORDER BY occurred_at LIMIT 1"),
            "2024-06-30T20:00:00Z");

  // A bad close in the third data row: nothing of the file is written.
  std::string bad(kHeader);
  bad += "2024-07-02 10:00,1,2,0,1,5\n2024-07-02 10:05,1,2,0,1,5\n2024-07-02 10:10,1,2,0,x,5\n";
  EXPECT_EQ(import(write_file(bad)), message_of("Zeile 4: ungültiger Close-Wert."));
  EXPECT_EQ(import(write_file(kHeader)), message_of("Die Datei enthält keine gültigen Kerzen."));
  // The byte E4 followed by a comma is not a valid UTF-8 sequence, and the whole file is refused
  // for it.
  EXPECT_EQ(import(write_file("date,open,high,low,close\n\xE4,1,2,0,1\n")),
            message_of("Datei konnte nicht gelesen werden: stream did not contain valid UTF-8"));
  EXPECT_EQ(
      import(live.data_dir() / "missing.csv"),
      message_of("Datei konnte nicht gelesen werden: No such file or directory (os error 2)"));
  // Both the path and the timeframe are wrong, and the reply names the timeframe: it is checked
  // before the file is opened.
  EXPECT_EQ(import(live.data_dir() / "missing.csv", "1H"),
            message_of("Ungültiger Zeitrahmen (erlaubt: 5m, 15m, 30m, 1h)."));
  EXPECT_EQ(count("SELECT count(*) FROM market_data"), 3);
}

TEST_F(TradingCommandsTest, TheNewestFiftyAreRatedAndTheAnalysisStoredAsReturned) {
  EXPECT_EQ(analyze(), message_of("Keine Kursdaten für dieses Instrument/Zeitfenster vorhanden. "
                                  "Bitte zuerst importieren."));
  // The 30 oldest close at their low; across midnight the newest 50 sort last only as
  // normalised time stamps.
  ASSERT_EQ(import(write_file(candle_file(80, 30))), Json::parse(R"({"candlesImported":80})"));
  // The newest 50 are candles 30 to 79, exactly those that close at their high, so one older
  // candle among them would push the pressure below 100. As raw text, 01.07. would sort before
  // 30.06. and the wrong ones would be picked.
  const Json analysis = analyze();
  EXPECT_EQ(analysis.size(), 11u) << analysis.dump();
  EXPECT_EQ(analysis["candleCount"], 50);
  EXPECT_EQ(analysis["longPressurePct"], 100.0);
  EXPECT_EQ(analysis["momentum"], "bullish");
  EXPECT_EQ(analysis["mode"], "estimated");
  EXPECT_EQ(analysis["dataSourceLabel"], "Estimated from market movement");
  EXPECT_EQ(analysis["orderflowStatus"], "estimated_by_choice");
  EXPECT_EQ(analysis["orderflowDetail"], nullptr);
  EXPECT_EQ(live.text("SELECT momentum || ' ' || mode || ' ' || scope FROM trading_analyses"),
            "bullish estimated local");
  EXPECT_EQ(count("SELECT count(*) FROM market_requests WHERE instrument = 'ES' AND "
                  "timeframe = '5m' AND scope = 'local'"),
            1);

  // The instrument is matched by case, so es finds nothing of what was stored as ES.
  EXPECT_EQ(analyze("es"), message_of("Keine Kursdaten für dieses Instrument/Zeitfenster "
                                      "vorhanden. Bitte zuerst importieren."));
  EXPECT_EQ(analyze("ES", "2h"), message_of("Ungültiger Zeitrahmen (erlaubt: 5m, 15m, 30m, 1h)."));
  ASSERT_EQ(call("save_market_data_settings", {{"mode", "real"}}), nullptr);
  // Real mode without a provider is no error: the analysis still runs and only its status tells
  // that real data was not set up.
  EXPECT_EQ(analyze()["orderflowStatus"], "not_configured");
  // One row from the first analysis and one from the run without a provider. The two refused calls
  // in between left none.
  EXPECT_EQ(count("SELECT count(*) FROM trading_analyses"), 2);
}

TEST_F(TradingCommandsTest, RealOrderFlowReplacesTheEstimateAndIsStoredAsReal) {
  // All ten candles close at their low, so the candles alone rate as bearish and a neutral result
  // can only come from the order flow.
  ASSERT_EQ(import(write_file(candle_file(10, 10))), Json::parse(R"({"candlesImported":10})"));
  ASSERT_EQ(call("save_market_data_settings",
                 {{"mode", "real"}, {"providerId", "databento"}, {"apiKey", "db-KEY"}}),
            nullptr);
  // One trade of 5 on each side cancels out to a delta of 0, which is a long pressure of 50
  // percent.
  const testing::DatabentoDouble vendor("db-KEY",
                                        {{200,
                                          "{\"ts_event\":\"{now}\",\"size\":5,\"side\":\"B\"}\n"
                                          "{\"ts_event\":\"{now}\",\"size\":5,\"side\":\"A\"}"}});
  // Calls the function directly instead of going through the dispatcher, because the vendor
  // address is an extra argument. A failure is returned as its JSON value, so it shows up in the
  // comparisons that follow.
  const auto analyze_at = [&](std::string_view instrument, const std::string& url) {
    commands::Call request{
        "analyze_instrument", {{"instrument", instrument}, {"timeframe", "5m"}}, &state, {}};
    const commands::Outcome outcome = analyze_instrument_with(request, url);
    return outcome ? *outcome : outcome.error().value;
  };
  const Json real = analyze_at("ES", vendor.base_url());
  // One member more than the estimated reply has: the orderflow object, which the fallback replies
  // leave out.
  EXPECT_EQ(real.size(), 12u) << real.dump();
  EXPECT_EQ(real["mode"], "real");
  EXPECT_EQ(real["momentum"], "neutral");  // delta 0, whatever the candles say
  EXPECT_EQ(real["confidencePct"], 100.0);
  EXPECT_EQ(real["longPressurePct"], 50.0);
  EXPECT_EQ(real["dataSourceLabel"], "Real order flow — databento");
  EXPECT_EQ(real["orderflowStatus"], "real");
  EXPECT_EQ(real["orderflow"]["delta"], 0.0);
  EXPECT_EQ(live.text("SELECT mode || ' ' || data_source_label FROM trading_analyses"),
            "real Real order flow — databento");

  EXPECT_EQ(
      call("import_market_data_csv", {{"instrument", "EUR/USD"},
                                      {"timeframe", "5m"},
                                      {"sourcePath", write_file(candle_file(3, 3)).string()}}),
      Json::parse(R"({"candlesImported":3})"));
  // Candles for the pair were imported just before, so the analysis can fall back to an estimate
  // and give the reason in its status.
  const Json fx = analyze_at("EUR/USD", vendor.base_url());
  EXPECT_EQ(fx["orderflowStatus"], "unsupported_instrument");
  EXPECT_EQ(fx["mode"], "estimated");
  EXPECT_TRUE(fx["orderflowDetail"].get<std::string>().starts_with(
      "kein echter Orderflow für dieses Instrument verfügbar: "));
  EXPECT_FALSE(fx.contains("orderflow"));
  const Json down =
      analyze_at("ES", "http://127.0.0.1:" + std::to_string(testing::unused_local_port()));
  EXPECT_EQ(down["orderflowStatus"], "provider_unavailable");
  EXPECT_EQ(down["orderflowDetail"], "network error: Orderflow-Anbieter nicht erreichbar");
  // With the vendor out of reach the rating comes from the candles again, and these all close at
  // their low.
  EXPECT_EQ(down["momentum"], "bearish");

  ASSERT_EQ(call("save_market_data_settings", {{"mode", "estimated"}, {"providerId", "databento"}}),
            nullptr);
  // Taken before the last call, so that an unchanged number proves no request went out. The
  // provider is still set, which leaves the mode as the reason.
  const std::size_t asked = vendor.requests().size();
  EXPECT_EQ(analyze_at("ES", vendor.base_url())["orderflowStatus"], "estimated_by_choice");
  EXPECT_EQ(vendor.requests().size(), asked);
}

TEST_F(TradingCommandsTest, CandlesWithoutARangeGiveNoAnalysis) {
  std::string flat(kHeader);
  // High equals low in both rows. The import takes them, but a close has no position in a range of
  // zero, so the analysis has nothing to rate.
  flat += "2024-07-02 10:00,1,1,1,1,5\n2024-07-02 10:05,2,2,2,2,5\n";
  ASSERT_EQ(import(write_file(flat)), Json::parse(R"({"candlesImported":2})"));
  EXPECT_EQ(analyze(), message_of("Alle vorhandenen Kerzen haben keine verwertbare Preisspanne."));
  EXPECT_EQ(count("SELECT count(*) FROM market_requests"), 0);
}

TEST_F(TradingCommandsTest, TheShippedBuildRefusesBothWithAnAuditRowEach) {
  // Changed after the fixture has set up a development state, so the tested commands run as in the
  // shipped build.
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  const Json refusal = message_of(
      "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für "
      "Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu "
      "schreiben.");
  // The missing file and the invalid timeframe, here and in the next call, would each give an
  // error of their own. Getting the refusal instead shows that it comes before any check of the
  // arguments.
  EXPECT_EQ(import(live.data_dir() / "missing.csv", "1H"), refusal);
  EXPECT_EQ(analyze("ES", "2h"), refusal);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'local_business_write_blocked' "
                  "AND entity_type = 'trading'"),
            2);
  EXPECT_EQ(count("SELECT count(*) FROM market_requests"), 0);
}

}  // namespace
}  // namespace mirevast::trading
