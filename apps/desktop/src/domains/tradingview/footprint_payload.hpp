#pragma once
// The alert a chart script sends for one bar, and the bar it makes: the candle, the footprint
// figures (those not sent derived where they can be, never made up), which of the script's two
// data paths produced them, how complete they are, the imbalance levels ranked per side, and
// the long and short pressure. The symbol and timeframe come from the relay event, not from
// here. Pure.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/tradingview/tradingview_records.hpp"

namespace mirevast::tradingview {

struct RawBar {
  std::optional<double> open, high, low, close, volume;
};

struct RawFootprint {
  std::optional<std::string> source;
  std::optional<double> buy_volume, sell_volume, total_volume, delta, delta_percent;
  std::optional<double> buy_percent, sell_percent, poc, vah, val;
};

struct RawImbalanceLevel {
  std::string side;
  double price = 0;
  std::optional<double> strength;
};

struct RawImbalances {
  std::uint64_t buy_count = 0;
  std::uint64_t sell_count = 0;
  std::optional<double> strongest_buy_price;
  std::optional<double> strongest_sell_price;
  std::vector<RawImbalanceLevel> levels;
};

struct RawPayload {
  std::optional<std::string> ticker_id;
  std::optional<std::uint64_t> timestamp;  // milliseconds since 1970, UTC
  RawBar bar;
  std::optional<RawFootprint> footprint;
  std::optional<RawImbalances> imbalances;
};

inline constexpr std::string_view kNativeSource = "tradingview_native";
inline constexpr std::string_view kEstimatedSource = "estimated_intrabar";

struct ParsedFootprint {
  FootprintFigures figures;             // open, high, low and close always present
  std::vector<RankedImbalance> levels;  // every buy level by rank, then every sell level
  std::optional<std::string> ticker_id;
  std::string footprint_source;  // kNativeSource or kEstimatedSource
  std::string data_quality;      // "available", "partial" or "unavailable"
};

// The reader's description of the first problem ("missing field `bar`", "duplicate field …"
// comes from the JSON reader itself) when the payload is not such a record.
std::expected<RawPayload, std::string> read_footprint_payload(const Json& payload);

// None when the candle lacks one of open, high, low and close.
std::optional<ParsedFootprint> footprint_from_payload(const RawPayload& payload);

}  // namespace mirevast::tradingview
