#pragma once
// The bridge's SQL: the device's one connection (organisation 1, owned by one account scope),
// its streams, the raw events pulled from the relay, the footprint bars parsed from them and
// their imbalance levels. Every statement runs alone on the connection it is given; the event
// sync wraps one event's statements in a transaction of its own. Another account's connection
// is never overwritten or removed: every write that names a scope touches only its own row.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/db_error.hpp"
#include "domains/tradingview/tradingview_records.hpp"

namespace mirevast::tradingview {

template <typename T>
using DbResult = std::expected<T, db::DbError>;

// Connections.
DbResult<std::optional<TradingViewConnection>> find_connection(sqlite3* db, std::string_view scope);
// Whether the device's row belongs to any other scope ("unattributed" included).
DbResult<bool> other_account_holds_connection(sqlite3* db, std::string_view scope);
// Inserts the row, or resets the scope's own row in place (its id, children, created_at and
// last_poll_at stay); another scope's row is left alone. The number of rows changed.
DbResult<int> upsert_connection(sqlite3* db, std::string_view relay_base_url,
                                std::string_view integration_id, std::string_view scope);
// The streams, events, bars and levels go with it through the foreign keys.
DbResult<void> delete_connection(sqlite3* db, std::string_view scope);
DbResult<bool> connection_exists(sqlite3* db, std::int64_t connection_id, std::string_view scope);
DbResult<void> mark_connection_error(sqlite3* db, std::int64_t connection_id,
                                     std::string_view scope, std::string_view error_text);
DbResult<void> mark_connection_polled(sqlite3* db, std::int64_t connection_id,
                                      std::string_view scope);
// Names no scope: the caller has established that the connection is the account's.
DbResult<void> mark_connection_live(sqlite3* db, std::int64_t connection_id);

// Streams.
// An existing stream is answered as stored.
DbResult<TradingViewStream> add_stream(sqlite3* db, std::int64_t connection_id,
                                       std::string_view symbol, std::string_view timeframe);
// A symbol and timeframe without a stream gets none.
DbResult<void> mark_stream_live(sqlite3* db, std::int64_t connection_id, std::string_view symbol,
                                std::string_view timeframe);
// By symbol, then timeframe, as text.
DbResult<std::vector<TradingViewStream>> list_streams(sqlite3* db, std::int64_t connection_id);

// Events.
struct NewEvent {
  std::int64_t connection_id = 0;
  std::string_view integration_id;
  std::string_view relay_event_id;
  std::int64_t relay_seq_id = 0;
  std::string_view symbol;
  std::string_view timeframe;
  std::string_view fired_at;
  std::string_view raw_payload;
};

// The new row's id, 'pending'; none when the connection holds this relay event id already.
DbResult<std::optional<std::int64_t>> insert_event(sqlite3* db, const NewEvent& event);
// The number after which the relay is asked for events of the connection's integration: the
// highest stored or acknowledged under it, 0 when there is neither.
DbResult<std::int64_t> relay_seq_watermark(sqlite3* db, std::int64_t connection_id,
                                           std::string_view integration_id);
// Raises the acknowledged number of the connection while it still names that integration.
DbResult<void> record_acknowledged(sqlite3* db, std::int64_t connection_id,
                                   std::string_view integration_id, std::int64_t highest);
DbResult<void> set_event_parse_status(sqlite3* db, std::int64_t event_id, std::string_view status,
                                      const std::optional<std::string>& error);
DbResult<std::optional<std::string>> event_fired_at(sqlite3* db, std::int64_t event_id);

// Bars and imbalances.
struct NewBar {
  std::int64_t connection_id = 0;
  std::optional<std::int64_t> event_id;
  std::string_view symbol;
  std::optional<std::string> ticker_id;
  std::string_view timeframe;
  std::string_view bar_timestamp;
  const FootprintFigures* figures = nullptr;
  std::string_view data_quality;
  std::string_view footprint_source;
};

// Inserts the bar or replaces the values of the one of the same key; its id, read back by the
// key either way.
DbResult<std::int64_t> upsert_footprint_bar(sqlite3* db, const NewBar& bar);
// The bar's levels become exactly these, in this order.
DbResult<void> replace_imbalances(sqlite3* db, std::int64_t bar_id,
                                  std::span<const RankedImbalance> levels);
// Newest first by the text of bar_timestamp; only bars of the scope's connection.
DbResult<std::vector<FootprintBar>> recent_footprint_bars(sqlite3* db, std::string_view scope,
                                                          std::string_view symbol,
                                                          std::string_view timeframe,
                                                          std::int64_t limit);
DbResult<std::optional<FootprintBar>> latest_footprint_bar(sqlite3* db, std::string_view scope,
                                                           std::string_view symbol,
                                                           std::string_view timeframe);
// The numbers of buy and of sell levels.
DbResult<std::pair<std::int64_t, std::int64_t>> count_bar_imbalances(sqlite3* db,
                                                                     std::int64_t bar_id);

}  // namespace mirevast::tradingview
