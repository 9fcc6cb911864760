#pragma once
// The local trading records: imported candles in `market_data` (a device-level cache of public
// prices, without owner) and each analysis with its request in `market_requests` and
// `trading_analyses`, bound to the local organisation and the account scope.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/trading/candle_csv.hpp"

namespace mirevast::trading {

struct MarketCandle {
  std::int64_t id = 0;
  std::string instrument;
  std::string timeframe;
  std::string occurred_at;
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  std::optional<double> volume;
  std::string source;
};

// What an analysis stores; mode and label as the caller's result says, so a real order-flow
// result is not kept as an estimate.
struct AnalysisFigures {
  double long_pct = 0;
  double short_pct = 0;
  std::string_view momentum;
  double confidence_pct = 0;
  std::string_view mode;
  std::string_view data_source_label;
};

// The newest `limit` candles of the instrument and timeframe (matched exactly), newest first.
std::expected<std::vector<MarketCandle>, db::DbError> latest_market_candles(
    sqlite3* db, std::string_view instrument, std::string_view timeframe, std::int64_t limit);

// The request row, then its analysis row, guarded to a request of the same scope, then read back;
// the id of the analysis. A failure after the request leaves the request row.
std::expected<std::int64_t, db::DbError> record_trading_analysis(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view instrument,
                                                                 std::string_view timeframe,
                                                                 const AnalysisFigures& figures);

// Writes every candle or none: a candle whose time stamp is stored already gets the new prices
// and volume and keeps its id and source.
std::expected<void, db::DbError> store_market_candles(sqlite3* db, std::string_view instrument,
                                                      std::string_view timeframe,
                                                      std::span<const CsvCandle> candles);

}  // namespace mirevast::trading
