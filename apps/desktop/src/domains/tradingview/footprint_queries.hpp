#pragma once
// What the front end reads of the stored bridge data, only ever the signed-in account's: the
// streams set up for symbols and timeframes (adding one is the only write here), a window of
// recent bars, and the newest bar with its effective data quality and level counts. None of
// these asks the relay.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/tradingview/freshness.hpp"
#include "domains/tradingview/tradingview_error.hpp"
#include "domains/tradingview/tradingview_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tradingview {

inline constexpr std::int64_t kMostBars = 200;

// The symbol as given, byte for byte; an existing stream is answered as stored.
TvResult<TradingViewStream> add_tradingview_stream(runtime::AppState& state,
                                                   std::string_view symbol,
                                                   std::string_view timeframe);

struct StreamStatus {
  std::string symbol;
  std::string timeframe;
  std::string status;  // "waiting_for_data", "live" or "stale", derived from the last event
  std::optional<std::string> last_event_at;
};

// By symbol, then timeframe; empty without a connection.
TvResult<std::vector<StreamStatus>> list_stream_statuses(runtime::AppState& state, Now now);

// The newest bars (1 to 200 of them), oldest first.
TvResult<std::vector<FootprintBar>> list_recent_bars(runtime::AppState& state,
                                                     std::string_view symbol,
                                                     std::string_view timeframe,
                                                     std::int64_t limit);

struct FootprintSnapshot {
  FootprintBar bar;
  std::string effective_data_quality;
  std::int64_t imbalance_buy_count = 0;
  std::int64_t imbalance_sell_count = 0;
};

// None without a bar.
TvResult<std::optional<FootprintSnapshot>> footprint_snapshot(runtime::AppState& state,
                                                              std::string_view symbol,
                                                              std::string_view timeframe, Now now);

// {"symbol", "timeframe", "status", "lastEventAt"}
Json stream_status_json(const StreamStatus& stream);
// {"bar", "effectiveDataQuality", "imbalanceBuyCount", "imbalanceSellCount"}
Json footprint_snapshot_json(const FootprintSnapshot& snapshot);

}  // namespace mirevast::tradingview
