#pragma once
// The API service's analysis of one market instrument ("/api/market/analyze"): the request body
// and the reply's records, read whole or not at all. The body is one JSON value; a member given
// twice, a missing required member, a null where a value is required, a value of another type
// (12.0 where a whole number belongs) or text after the value rejects the whole reply.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/record_form.hpp"

namespace mirevast::research {

struct MarketStructure {
  std::string trend;
  std::optional<double> recent_high;
  std::optional<double> recent_low;
  std::optional<std::string> last_high_label;
  std::optional<std::string> last_low_label;
};

struct TimeframeSummary {
  double latest_close = 0;
  std::optional<double> percentage_change;
  std::optional<double> atr14;
  std::optional<double> rsi14;
  std::optional<double> ema20;
  MarketStructure structure;
};

struct MarketTimeframes {
  std::optional<TimeframeSummary> one_hour;
  std::optional<TimeframeSummary> thirty_minutes;
  std::optional<TimeframeSummary> fifteen_minutes;
  std::optional<TimeframeSummary> five_minutes;
};

struct MarketCurrent {
  std::optional<double> latest_price;
  std::string freshness;
  std::int64_t data_age_seconds = 0;
};

struct MarketConfluence {
  std::int64_t timeframes_analyzed = 0;
  std::int64_t uptrend_count = 0;
  std::int64_t downtrend_count = 0;
  std::int64_t range_count = 0;
};

struct MarketSnapshot {
  std::string display_symbol;
  MarketCurrent current;
  MarketTimeframes timeframes;
  MarketConfluence confluence;
};

struct MarketAnalysis {
  std::string symbol;
  MarketSnapshot market;
};

const base::RecordForm<MarketStructure>& market_structure_form();
const base::RecordForm<MarketAnalysis>& market_analysis_form();

// {"symbol": symbol}.
std::string market_analysis_request(std::string_view symbol);

// The reader's complaint on failure, for the caller's own error.
std::expected<MarketAnalysis, std::string> read_market_analysis(std::string_view body);

}  // namespace mirevast::research
