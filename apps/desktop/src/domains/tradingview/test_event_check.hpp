#pragma once
// The setup check of one alert: pull the relay once and tell whether a new bar of the symbol and
// timeframe arrived, how long its event took from firing to here, and which data path of the
// chart script made it. A bar counts as new when it was not there before, or when the newest
// bar is another one or was written by another event (an alert repeated for the same candle
// rewrites its bar in place).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "domains/tradingview/tradingview_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tradingview {

struct TestEventResult {
  bool received = false;
  std::string symbol;
  std::string timeframe;
  std::optional<std::string> bar_timestamp;
  std::optional<std::int64_t> latency_ms;
  std::string data_source;
  std::optional<double> long_pressure_pct;
  std::optional<double> short_pressure_pct;
  std::optional<std::string> data_quality;  // as stored
};

// The sync's failure is answered unchanged.
TvResult<TestEventResult> verify_test_event(runtime::AppState& state, std::string_view symbol,
                                            std::string_view timeframe);

// {"received", "symbol", "timeframe", "barTimestamp", "latencyMs", "dataSource",
// "longPressurePct", "shortPressurePct", "dataQuality"}
Json test_event_result_json(const TestEventResult& result);

}  // namespace mirevast::tradingview
