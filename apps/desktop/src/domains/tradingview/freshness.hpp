#pragma once
// How current the bridge's data is, derived when it is read and never stored: the bridge's
// status from the relay settings and the account's connection, a stream's state from its last
// event, a bar's effective data quality and whether it is fresh enough for the bias. Pure: the
// current time is given.

#include <chrono>
#include <optional>
#include <string_view>

#include "domains/settings/service_settings.hpp"
#include "domains/tradingview/tradingview_records.hpp"

namespace mirevast::tradingview {

enum class TradingViewStatus {
  not_connected,
  setup_required,
  waiting_for_data,
  connected,
  live,
  stale,
  error,
};

std::string_view status_text(TradingViewStatus status);

using Now = std::chrono::system_clock::time_point;

// Without a relay URL or admin key "not_connected" for every account; then the age of the
// connection's last event decides (at most 5 minutes "live", at most 3 hours "connected", older
// "stale"); without a readable event time "error" when an error is recorded, else
// "waiting_for_data". The stored status is not consulted.
TradingViewStatus derive_bridge_status(const settings::TradingViewRelaySettings& settings,
                                       const std::optional<TradingViewConnection>& connection,
                                       Now now);

// "waiting_for_data" without a readable last event, "live" while it is at most stale_after of
// the timeframe old, "stale" after.
std::string_view stream_freshness(const TradingViewStream& stream, Now now);

// "unavailable" stays; "available", "partial" and "stale" turn "stale" once the bar is older
// than stale_after of the timeframe (a bar time that does not read counts as new).
std::string_view effective_data_quality(const FootprintBar& bar, std::string_view timeframe,
                                        Now now);

// At most stale_after of the timeframe old; a bar time that does not read is never fresh.
bool is_fresh_for_bias(const FootprintBar& bar, std::string_view timeframe, Now now);

}  // namespace mirevast::tradingview
