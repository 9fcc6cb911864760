/*
 * Answers front-end requests from the local database, with the account scope taken from the
 * application state and never from the caller. Streams are reached through the account's
 * connection, while bars are looked up directly by scope, symbol and timeframe. Freshness and
 * effective quality are worked out from the given time on each call. A database or validation
 * failure is passed on as an error, whereas having no data gives an empty result.
 */
#include "domains/tradingview/footprint_queries.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "domains/tradingview/timeframes.hpp"
#include "domains/tradingview/tradingview_access.hpp"
#include "domains/tradingview/tradingview_store.hpp"

namespace mirevast::tradingview {

TvResult<TradingViewStream> add_tradingview_stream(runtime::AppState& state,
                                                   std::string_view symbol,
                                                   std::string_view timeframe) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(validate_timeframe(timeframe));
  MIREVAST_TRY(const auto connection,
               with_database(state, [&](sqlite3* db) { return find_connection(db, scope); }));
  // A stream is stored under a connection's id, so adding one without a connection is an error,
  // while listing streams in that state just gives an empty list.
  if (!connection) {
    return std::unexpected(tradingview_error(TradingViewError::Kind::no_connection));
  }
  return with_database(
      state, [&](sqlite3* db) { return add_stream(db, connection->id, symbol, timeframe); });
}

TvResult<std::vector<StreamStatus>> list_stream_statuses(runtime::AppState& state, Now now) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(const auto connection,
               with_database(state, [&](sqlite3* db) { return find_connection(db, scope); }));
  std::vector<StreamStatus> statuses;
  if (!connection) {
    return statuses;
  }
  MIREVAST_TRY(const auto streams,
               with_database(state, [&](sqlite3* db) { return list_streams(db, connection->id); }));
  for (const TradingViewStream& stream : streams) {
    // All streams are judged against the same given time, so their states are comparable with each
    // other.
    statuses.push_back({stream.symbol, stream.timeframe, std::string(stream_freshness(stream, now)),
                        stream.last_event_at});
  }
  return statuses;
}

TvResult<std::vector<FootprintBar>> list_recent_bars(runtime::AppState& state,
                                                     std::string_view symbol,
                                                     std::string_view timeframe,
                                                     std::int64_t limit) {
  MIREVAST_TRY(validate_timeframe(timeframe));
  // A limit out of range is adjusted, not refused: 0 or -5 becomes 1, and 500 becomes 200.
  const std::int64_t bounded = std::clamp<std::int64_t>(limit, 1, kMostBars);
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(auto bars, with_database(state, [&](sqlite3* db) {
                 return recent_footprint_bars(db, scope, symbol, timeframe, bounded);
               }));
  // The store hands back the newest bar first, so that the limit drops the oldest ones; callers
  // are promised the oldest first.
  std::ranges::reverse(bars);
  return bars;
}

TvResult<std::optional<FootprintSnapshot>> footprint_snapshot(runtime::AppState& state,
                                                              std::string_view symbol,
                                                              std::string_view timeframe, Now now) {
  MIREVAST_TRY(validate_timeframe(timeframe));
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(const auto bar, with_database(state, [&](sqlite3* db) {
                 return latest_footprint_bar(db, scope, symbol, timeframe);
               }));
  if (!bar) {
    return std::nullopt;
  }
  // Counts the levels stored for this bar, so it needs the id of the bar just read. The pair holds
  // the buy count first, then the sell count.
  MIREVAST_TRY(const auto counts, with_database(state, [&](sqlite3* db) {
                 return count_bar_imbalances(db, bar->id);
               }));
  // The quality may be a view into the bar's own text, so it is copied into a string that the
  // snapshot owns.
  std::string quality(effective_data_quality(*bar, timeframe, now));
  return FootprintSnapshot{*bar, std::move(quality), counts.first, counts.second};
}

Json stream_status_json(const StreamStatus& stream) {
  // The key lastEventAt is present even for a stream without an event.
  return Json{{"symbol", stream.symbol},
              {"timeframe", stream.timeframe},
              {"status", stream.status},
              {"lastEventAt", or_null(stream.last_event_at)}};
}

Json footprint_snapshot_json(const FootprintSnapshot& snapshot) {
  return Json{{"bar", footprint_bar_json(snapshot.bar)},
              {"effectiveDataQuality", snapshot.effective_data_quality},
              {"imbalanceBuyCount", snapshot.imbalance_buy_count},
              {"imbalanceSellCount", snapshot.imbalance_sell_count}};
}

}  // namespace mirevast::tradingview
