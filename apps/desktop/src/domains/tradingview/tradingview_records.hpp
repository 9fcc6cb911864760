#pragma once
// The bridge's records as its tables hold them: the device's connection to a relay, a stream
// (one alert per symbol and timeframe), a footprint bar with its seventeen figures and the
// ranked imbalance levels of a bar. Each is read from a "SELECT *" row by column name, whole or
// not at all, and reaches the front end as a camelCase object with every key present. A figure
// the chart script did not compute is absent (NULL, null), never 0.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::tradingview {

struct TradingViewConnection {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string relay_base_url;
  std::string integration_id;
  std::string status;
  std::optional<std::string> last_error;
  std::optional<std::string> last_event_at;  // the database's clock text
  std::optional<std::string> last_poll_at;
  std::string created_at;
  std::string updated_at;
};

struct TradingViewStream {
  std::int64_t id = 0;
  std::int64_t connection_id = 0;
  std::string symbol;
  std::string timeframe;
  std::string status;
  std::optional<std::string> last_event_at;
  std::string created_at;
};

// The figures of a bar in the table's column order.
struct FootprintFigures {
  std::optional<double> open, high, low, close, volume;
  std::optional<double> buy_volume, sell_volume, total_volume, delta, delta_percent;
  std::optional<double> buy_percent, sell_percent, poc, vah, val;
  std::optional<double> long_pressure_score, short_pressure_score;
};

struct FigureColumn {
  std::string_view column;
  std::string_view json_key;
  std::optional<double> FootprintFigures::*member;
};

// The seventeen figures, each with its column and JSON key, in the table's order.
extern const std::array<FigureColumn, 17> kFigureColumns;

struct FootprintBar {
  std::int64_t id = 0;
  std::int64_t connection_id = 0;
  std::optional<std::int64_t> event_id;
  std::string symbol;
  std::optional<std::string> ticker_id;
  std::string timeframe;
  std::string provider;
  std::string bar_timestamp;  // RFC 3339
  FootprintFigures figures;
  std::string data_quality;      // "available", "partial" or "unavailable"
  std::string footprint_source;  // "tradingview_native" or "estimated_intrabar"
  std::string received_at;
};

// One imbalance level ready to store; rank 0 is the strongest of its side.
struct RankedImbalance {
  std::string side;  // "buy" or "sell"
  double price_level = 0;
  std::optional<double> strength;
  std::int64_t rank = 0;

  bool operator==(const RankedImbalance&) const = default;
};

std::expected<TradingViewConnection, db::DbError> read_connection_row(const db::TypedColumns& row);
std::expected<TradingViewStream, db::DbError> read_stream_row(const db::TypedColumns& row);
std::expected<FootprintBar, db::DbError> read_footprint_bar_row(const db::TypedColumns& row);

// The connection without its scope, which the front end never sees.
Json connection_json(const TradingViewConnection& connection);
Json stream_json(const TradingViewStream& stream);
Json footprint_bar_json(const FootprintBar& bar);

}  // namespace mirevast::tradingview
