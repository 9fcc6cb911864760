// The candle import and the analysis through the built programs, signed out: the development
// build imports a file and rates it, the shipped build refuses both with one audit row each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/json.hpp"
#include "support/started_profile.hpp"

namespace mirevast::trading {
namespace {

// Runs the import and the analysis through the built programs and judges them by exit code and
// printed JSON. Each call is a program run of its own on a started profile, so the import and the
// analysis meet only in what that profile stores. The development build has to rate what it
// imported, while the shipped build has to refuse both and leave its audit rows in the database,
// which the test reads with plain SQLite calls.
class TradingProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      // A skip in SetUp also keeps the test body from running, so no program is started without a
      // session bus.
      GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
    }
  }

  static testing::ProgramResult call(const testing::StartedProfile& started,
                                     std::string_view command, const Json& args) {
    return testing::run_program(started.profile(), {"call", std::string(command), args.dump()});
  }

  static std::string candle_file(const testing::StartedProfile& started) {
    const auto path = started.profile().root() / "candles.csv";
    // The stream closes when the function returns, so the file is complete before a program is
    // given its path.
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF Datum ,open,HIGH,low,close,volumen\n";
    // Twelve candles an hour, from 10:00 to 14:55. Minutes below 10 get a leading zero: candle 13
    // is 11:05. Sixty are more than the 50 an analysis counts, so the limit shows.
    for (int i = 0; i < 60; ++i) {
      out << "2024-07-01 " << (10 + i / 12) << ':' << (i % 12 * 5 < 10 ? "0" : "") << i % 12 * 5
          << ",100,110,100,108,5\n";
    }
    return path.string();
  }

  static Json import_args(const std::string& path) {
    return {{"instrument", "ES"}, {"timeframe", "5m"}, {"sourcePath", path}};
  }
};

TEST_F(TradingProgramTest, TheDevelopmentBuildImportsAndRates) {
  const testing::StartedProfile started(testing::Program::development);
  const testing::ProgramResult imported =
      call(started, "import_market_data_csv", import_args(candle_file(started)));
  ASSERT_EQ(imported.exit_code, 0) << imported.out;
  EXPECT_EQ(Json::parse(imported.out), Json::parse(R"({"candlesImported":60})"));
  const testing::ProgramResult rated =
      call(started, "analyze_instrument", {{"instrument", "ES"}, {"timeframe", "5m"}});
  ASSERT_EQ(rated.exit_code, 0) << rated.out;
  const Json analysis = Json::parse(rated.out);
  EXPECT_EQ(analysis["candleCount"], 50);
  // A close of 108 between 100 and 110 lies at 80 percent of the range.
  EXPECT_EQ(analysis["momentum"], "bullish");
  EXPECT_EQ(analysis["orderflowStatus"], "estimated_by_choice");
}

TEST_F(TradingProgramTest, TheShippedBuildRefusesBoth) {
  const testing::StartedProfile started(testing::Program::shipped);
  const Json refusal = {{"message",
                         "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive "
                         "Cloud-Verbindung für Geschäftsdaten. Lokale Daten sind hier nur ein "
                         "Lesecache — bitte melde dich an, um zu schreiben."}};
  // File and arguments are the same as in the development test, so only the build can be the
  // reason for the refusal.
  const testing::ProgramResult imported =
      call(started, "import_market_data_csv", import_args(candle_file(started)));
  EXPECT_EQ(imported.exit_code, 1);
  EXPECT_EQ(Json::parse(imported.out), refusal);
  const testing::ProgramResult rated =
      call(started, "analyze_instrument", {{"instrument", "ES"}, {"timeframe", "5m"}});
  EXPECT_EQ(rated.exit_code, 1);
  EXPECT_EQ(Json::parse(rated.out), refusal);
  // Starts at a value no count can have, so a query that yields no row is not taken for a result.
  // If preparing fails, stmt stays null, which step answers with an error code and finalize
  // ignores.
  std::int64_t blocked = -1;
  started.with_database([&](sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM audit_logs WHERE action = "
                       "'local_business_write_blocked' AND entity_type = 'trading'",
                       -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      blocked = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  });
  EXPECT_EQ(blocked, 2);
}

}  // namespace
}  // namespace mirevast::trading
