/*
 * Finds out whether a sync brought a bar by comparing the newest stored bar before and after it.
 * verify_test_event takes both looks under the same account scope, arrived compares them, and
 * latency works out the delay for a bar that is new. The answer then goes through
 * test_event_result_json, where values that were not set become null.
 */
#include "domains/tradingview/test_event_check.hpp"

#include <algorithm>
#include <chrono>

#include "base/try.hpp"
#include "base/utc_time_text.hpp"
#include "domains/tradingview/footprint_payload.hpp"
#include "domains/tradingview/relay_sync.hpp"
#include "domains/tradingview/timeframes.hpp"
#include "domains/tradingview/tradingview_access.hpp"
#include "domains/tradingview/tradingview_store.hpp"

namespace mirevast::tradingview {

namespace {

using namespace std::chrono;

constexpr std::string_view kNativeText = "TradingView Native Footprint";
constexpr std::string_view kEstimatedText = "TradingView Footprint — ESTIMATED (Intrabar-Näherung)";
constexpr std::string_view kNothingText = "TradingView Footprint (kein Event empfangen)";

// Cut to whole milliseconds, so that differences between two of these times are millisecond
// counts.
sys_time<milliseconds> now_millis() {
  return floor<milliseconds>(system_clock::now());
}

TvResult<std::optional<FootprintBar>> newest_bar(runtime::AppState& state, std::string_view scope,
                                                 std::string_view symbol,
                                                 std::string_view timeframe) {
  return with_database(
      state, [&](sqlite3* db) { return latest_footprint_bar(db, scope, symbol, timeframe); });
}

// The id alone would miss a candle sent again: bar 7 from event 20 before and bar 7 from event 21
// after counts as arrived, while the same pair twice does not.
bool arrived(const std::optional<FootprintBar>& before, const std::optional<FootprintBar>& after) {
  if (!after) {
    return false;
  }
  return !before || before->id != after->id || before->event_id != after->event_id;
}

// From the event's firing to now; the check's own time when the firing is not known.
TvResult<std::int64_t> latency(runtime::AppState& state, const FootprintBar& bar,
                               sys_time<milliseconds> started) {
  const auto now = now_millis();
  if (bar.event_id) {
    MIREVAST_TRY(const auto fired_text, with_database(state, [&](sqlite3* db) {
                   return event_fired_at(db, *bar.event_id);
                 }));
    if (fired_text) {
      if (const auto fired = base::parse_rfc3339_millis(*fired_text)) {
        // The firing time may lie ahead of this machine's clock; an event fired 300 ms in the
        // future gives 0, not -300.
        return std::max<std::int64_t>(0, (now - *fired).count());
      }
    }
  }
  // Three cases end here: the bar names no event, the event has no firing time, or its text does
  // not parse.
  return (now - started).count();
}

}  // namespace

TvResult<TestEventResult> verify_test_event(runtime::AppState& state, std::string_view symbol,
                                            std::string_view timeframe) {
  MIREVAST_TRY(validate_timeframe(timeframe));
  MIREVAST_TRY(const std::string scope, account_scope(state));
  // Has to be read before the sync, which may rewrite this very bar.
  MIREVAST_TRY(const auto before, newest_bar(state, scope, symbol, timeframe));
  const auto started = now_millis();
  // The run's counts are not used, since they cover events of every symbol and timeframe in the
  // answer.
  MIREVAST_TRY(sync_relay_events(state));
  MIREVAST_TRY(const auto after, newest_bar(state, scope, symbol, timeframe));
  TestEventResult result;
  result.symbol = symbol;
  result.timeframe = timeframe;
  // No new bar is a regular answer, not an error: received stays false and the optional fields
  // stay empty.
  if (!arrived(before, after)) {
    result.data_source = kNothingText;
    return result;
  }
  const FootprintBar& bar = *after;
  MIREVAST_TRY(result.latency_ms, latency(state, bar, started));
  result.received = true;
  result.bar_timestamp = bar.bar_timestamp;
  // Any source other than kNativeSource is shown as estimated.
  result.data_source = bar.footprint_source == kNativeSource ? kNativeText : kEstimatedText;
  result.long_pressure_pct = bar.figures.long_pressure_score;
  result.short_pressure_pct = bar.figures.short_pressure_score;
  result.data_quality = bar.data_quality;
  return result;
}

Json test_event_result_json(const TestEventResult& result) {
  return Json{{"received", result.received},
              {"symbol", result.symbol},
              {"timeframe", result.timeframe},
              {"barTimestamp", or_null(result.bar_timestamp)},
              {"latencyMs", or_null(result.latency_ms)},
              {"dataSource", result.data_source},
              {"longPressurePct", or_null(result.long_pressure_pct)},
              {"shortPressurePct", or_null(result.short_pressure_pct)},
              {"dataQuality", or_null(result.data_quality)}};
}

}  // namespace mirevast::tradingview
