#include "support/hosted/trading_functions.hpp"

#include <string>
#include <vector>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/organization_functions.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

using hosted::ArgumentType;

constexpr std::string_view kTradingSchema = R"sql(
CREATE TABLE IF NOT EXISTS trading_market_data (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  instrument TEXT NOT NULL,
  timeframe TEXT NOT NULL,
  occurred_at TEXT NOT NULL,
  open REAL NOT NULL,
  high REAL NOT NULL,
  low REAL NOT NULL,
  close REAL NOT NULL,
  volume REAL,
  source TEXT NOT NULL DEFAULT 'csv_import',
  UNIQUE (organization_id, instrument, timeframe, occurred_at)
);
CREATE TABLE IF NOT EXISTS trading_analyses (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  market_request_id TEXT NOT NULL,
  instrument TEXT NOT NULL,
  timeframe TEXT NOT NULL,
  long_pressure_pct REAL NOT NULL,
  short_pressure_pct REAL NOT NULL,
  momentum TEXT NOT NULL CHECK (momentum IN ('bullish', 'bearish', 'neutral')),
  confidence_pct REAL NOT NULL,
  mode TEXT NOT NULL DEFAULT 'estimated',
  data_source_label TEXT NOT NULL DEFAULT 'Estimated from market movement',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
)sql";

bool is_candle(const Json& candle) {
  if (!candle.is_object() || !candle.contains("occurredAt") || !candle["occurredAt"].is_string()) {
    return false;
  }
  for (const char* price : {"open", "high", "low", "close"}) {
    if (!candle.contains(price) || !candle[price].is_number()) {
      return false;
    }
  }
  return candle.contains("volume") && (candle["volume"].is_null() || candle["volume"].is_number());
}

HostedReply import_trading_candles(HostedBackend& backend, const std::string& organization,
                                   const Json& body) {
  for (const Json& candle : body["p_candles"]) {
    if (!is_candle(candle)) {
      return hosted::rpc_refusal(400, "22023", "invalid candle");
    }
  }
  for (const Json& candle : body["p_candles"]) {
    backend.query(
        "INSERT INTO trading_market_data (id, organization_id, instrument, timeframe, "
        "occurred_at, open, high, low, close, volume) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (organization_id, instrument, timeframe, occurred_at) DO UPDATE SET "
        "open = excluded.open, high = excluded.high, low = excluded.low, "
        "close = excluded.close, volume = excluded.volume",
        {hosted::random_uuid(), organization, body["p_instrument"], body["p_timeframe"],
         candle["occurredAt"], candle["open"], candle["high"], candle["low"], candle["close"],
         candle["volume"]});
  }
  return {200, Json::array({body["p_candles"].size()}).dump()};
}

HostedReply create_trading_analysis(HostedBackend& backend, const std::string& organization,
                                    const Json& body) {
  const std::string id = hosted::random_uuid();
  backend.query(
      "INSERT INTO trading_analyses (id, organization_id, market_request_id, instrument, "
      "timeframe, long_pressure_pct, short_pressure_pct, momentum, confidence_pct) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, organization, hosted::random_uuid(), body["p_instrument"], body["p_timeframe"],
       body["p_long_pressure_pct"], body["p_short_pressure_pct"], body["p_momentum"],
       body["p_confidence_pct"]});
  return {200, Json::array({hosted::row_by_id(backend, "trading_analyses", id)}).dump()};
}

const std::vector<hosted::OrganizationFunction>& trading_function_table() {
  static const std::vector<hosted::OrganizationFunction> all{
      {"import_trading_candles",
       {{"p_instrument", ArgumentType::text},
        {"p_timeframe", ArgumentType::text},
        {"p_candles", ArgumentType::items}},
       import_trading_candles},
      {"create_trading_analysis",
       {{"p_instrument", ArgumentType::text},
        {"p_timeframe", ArgumentType::text},
        {"p_long_pressure_pct", ArgumentType::number},
        {"p_short_pressure_pct", ArgumentType::number},
        {"p_momentum", ArgumentType::text},
        {"p_confidence_pct", ArgumentType::number}},
       create_trading_analysis},
  };
  return all;
}

}  // namespace

void serve_trading_functions(HostedBackend& backend) {
  backend.execute(kTradingSchema);
  hosted::serve_organization_functions(backend, trading_function_table());
}

}  // namespace mirevast::testing
