#pragma once
// The trading records of the signed-in account at the hosted backend: its candles in the table
// trading_market_data, read newest first, and the two database functions that store an
// analysis and import candles. The organisation comes from the account's membership; every
// value in a query is percent-encoded, instrument and timeframe passed as given.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/trading/candle_csv.hpp"
#include "domains/trading/instrument_analysis.hpp"
#include "domains/trading/market_records.hpp"
#include "domains/trading/trading_error.hpp"

namespace mirevast::trading {

// Candles sent per call of the import function; a file's counts are summed.
inline constexpr std::size_t kCandlesPerImportCall = 5'000;

// The newest `limit` candles of the account's organisation, newest first.
std::expected<std::vector<MarketCandle>, cloud::CloudError> fetch_cloud_market_data(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view instrument, std::string_view timeframe, std::int64_t limit);

// The account's newest 50 candles rated and the analysis stored by the backend; always an
// estimate, nothing local read or written. A backend failure is the `cloud` error with its
// German text.
std::expected<InstrumentAnalysis, TradingError> analyze_cloud_instrument(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view instrument, std::string_view timeframe);

// Stores the analysis; only that a row came back matters.
std::expected<void, cloud::CloudError> create_cloud_trading_analysis(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view instrument, std::string_view timeframe, const AnalysisFigures& figures);

// The candles in calls of at most kCandlesPerImportCall; the sum of the counts the backend
// reports. A failing call ends the import; the calls before it stay stored.
std::expected<std::int64_t, cloud::CloudError> import_cloud_trading_candles(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view instrument, std::string_view timeframe, std::span<const CsvCandle> candles);

}  // namespace mirevast::trading
