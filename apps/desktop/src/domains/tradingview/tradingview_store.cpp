/*
 * Reads and writes the bridge's tables: the connection, its streams, the received events, the
 * footprint bars and their imbalance levels. Each function works on the caller's database handle
 * and passes a failed statement back as an error; none of them opens a transaction. Ids link the
 * steps: insert_event yields the event id a bar can carry, and upsert_footprint_bar yields the bar
 * id that replace_imbalances needs. Functions that take a scope touch that account's rows alone,
 * while those that take just a connection id leave that check to the caller, for which
 * connection_exists can serve.
 */
#include "domains/tradingview/tradingview_store.hpp"

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::tradingview {

namespace {

// One row exists per organization, so connecting again updates it and keeps its id. The closing
// WHERE lets the update through just for the same scope; a row of another account stays as it is
// and no row counts as changed. last_event_at and acked_seq_id are cleared because they belong to
// the former integration: an old acked_seq_id of 40 would otherwise start the new integration's
// watermark at 40.
constexpr std::string_view kUpsertConnection =
    "INSERT INTO tradingview_connections (organization_id, relay_base_url, integration_id, status, "
    "last_error, updated_at, scope)\n"
    "         VALUES (?, ?, ?, 'waiting_for_data', NULL, datetime('now'), ?)\n"
    "         ON CONFLICT(organization_id) DO UPDATE SET\n"
    "            relay_base_url = excluded.relay_base_url,\n"
    "            integration_id = excluded.integration_id,\n"
    "            status = 'waiting_for_data',\n"
    "            last_error = NULL,\n"
    "            last_event_at = NULL,\n"
    "            acked_seq_id = NULL,\n"
    "            updated_at = datetime('now')\n"
    "         WHERE tradingview_connections.scope = excluded.scope";

// A bar is identified by connection, symbol, timeframe and timestamp. A second write for the same
// bar replaces all its figures, also with NULL where the new one has none, and keeps the row id,
// so imbalance levels stored under that id still belong to it. provider is not listed, so a new
// row takes the column's default. The order of the placeholders must match the binding in
// upsert_footprint_bar.
constexpr std::string_view kUpsertBar =
    "INSERT INTO footprint_bars\n"
    "            (connection_id, event_id, symbol, ticker_id, timeframe, bar_timestamp,\n"
    "             open, high, low, close, volume, buy_volume, sell_volume, total_volume,\n"
    "             delta, delta_percent, buy_percent, sell_percent, poc, vah, val,\n"
    "             long_pressure_score, short_pressure_score, data_quality, footprint_source)\n"
    "         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
    "         ON CONFLICT(connection_id, symbol, timeframe, bar_timestamp) DO UPDATE SET\n"
    "            event_id = excluded.event_id,\n"
    "            ticker_id = excluded.ticker_id,\n"
    "            open = excluded.open, high = excluded.high, low = excluded.low, close = "
    "excluded.close,\n"
    "            volume = excluded.volume, buy_volume = excluded.buy_volume, sell_volume = "
    "excluded.sell_volume,\n"
    "            total_volume = excluded.total_volume, delta = excluded.delta, delta_percent = "
    "excluded.delta_percent,\n"
    "            buy_percent = excluded.buy_percent, sell_percent = excluded.sell_percent,\n"
    "            poc = excluded.poc, vah = excluded.vah, val = excluded.val,\n"
    "            long_pressure_score = excluded.long_pressure_score, short_pressure_score = "
    "excluded.short_pressure_score,\n"
    "            data_quality = excluded.data_quality, footprint_source = "
    "excluded.footprint_source,\n"
    "            received_at = datetime('now')";

// The join is what restricts the bars to one scope. Timestamps are compared as text, so the order
// is by time just as long as they share one offset form: 10:00+02:00 sorts after 09:00Z although
// it is an hour earlier.
constexpr std::string_view kLatestBars =
    "SELECT fb.* FROM footprint_bars fb\n"
    "         JOIN tradingview_connections c ON c.id = fb.connection_id AND c.scope = ?\n"
    "         WHERE fb.symbol = ? AND fb.timeframe = ?\n"
    "         ORDER BY fb.bar_timestamp DESC LIMIT ?";

// SELECT EXISTS yields one row holding 0 or 1, so the value decides and not the presence of a row.
DbResult<bool> exists(db::Statement& stmt) {
  MIREVAST_TRY(const bool row, stmt.step());
  return row && stmt.column_int64(0) != 0;
}

// Serves both the list and the single latest bar. The limit goes to SQLite unchanged: 0 gives no
// bars and a negative number means no limit.
DbResult<std::vector<FootprintBar>> latest_bars(sqlite3* db, std::string_view scope,
                                                std::string_view symbol, std::string_view timeframe,
                                                std::int64_t limit) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kLatestBars));
  stmt.bind_text(1, scope).bind_text(2, symbol).bind_text(3, timeframe).bind_int64(4, limit);
  return db::read_typed_rows(stmt, read_footprint_bar_row);
}

}  // namespace

// An empty optional means that this scope has no connection; it does not say whether another
// account holds the organization's row. other_account_holds_connection answers that.
DbResult<std::optional<TradingViewConnection>> find_connection(sqlite3* db,
                                                               std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_statement(db,
                                                "SELECT * FROM tradingview_connections WHERE "
                                                "organization_id = ? AND scope = ?",
                                                scope));
  return db::read_typed_row(stmt, read_connection_row);
}

DbResult<bool> other_account_holds_connection(sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_statement(db,
                                                "SELECT EXISTS(SELECT 1 FROM "
                                                "tradingview_connections WHERE organization_id = "
                                                "? AND scope <> ?)",
                                                scope));
  return exists(stmt);
}

// Returns 1 when the row was inserted or updated and 0 when another scope holds it. The 0 arrives
// as a success, so the caller has to check the number.
DbResult<int> upsert_connection(sqlite3* db, std::string_view relay_base_url,
                                std::string_view integration_id, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kUpsertConnection));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, relay_base_url)
      .bind_text(3, integration_id);
  stmt.bind_text(4, scope);
  MIREVAST_TRY(stmt.run());
  // SQLite counts the rows of the latest finished write on this handle, so no other write may come
  // between the run and this call.
  return sqlite3_changes(db);
}

// Deleting nothing is a success too, so a repeated disconnect does no harm.
DbResult<void> delete_connection(sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_statement(db,
                                                "DELETE FROM tradingview_connections WHERE "
                                                "organization_id = ? AND scope = ?",
                                                scope));
  return stmt.run();
}

// Tells whether the connection still exists for this scope, for instance after waiting for the
// relay. Connecting again keeps the row id, so true does not prove that the integration is still
// the same one.
DbResult<bool> connection_exists(sqlite3* db, std::int64_t connection_id, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(db,
                                         "SELECT EXISTS(SELECT 1 FROM "
                                         "tradingview_connections WHERE id = ? AND scope "
                                         "= ?)",
                                         connection_id, scope));
  return exists(stmt);
}

// A row that is gone or belongs to another scope is left alone, and the call still succeeds.
DbResult<void> mark_connection_error(sqlite3* db, std::int64_t connection_id,
                                     std::string_view scope, std::string_view error_text) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "UPDATE tradingview_connections SET last_error = ?, status "
                                      "= 'error', updated_at = datetime('now')\n"
                                      "         WHERE id = ? AND scope = ?"));
  // The error text is bound first because its placeholder stands in SET, ahead of the id and scope
  // in WHERE.
  stmt.bind_text(1, error_text).bind_int64(2, connection_id).bind_text(3, scope);
  return stmt.run();
}

// Status and last_error stay untouched: a successful poll alone does not lift an error, which
// lasts until mark_connection_live or a new connect clears it.
DbResult<void> mark_connection_polled(sqlite3* db, std::int64_t connection_id,
                                      std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(db,
                                         "UPDATE tradingview_connections SET last_poll_at = "
                                         "datetime('now'), updated_at = datetime('now')\n"
                                         "         WHERE id = ? AND scope = ?",
                                         connection_id, scope));
  return stmt.run();
}

// The time written is the database's current UTC time, not the moment the event fired. An earlier
// error is cleared in the same update.
DbResult<void> mark_connection_live(sqlite3* db, std::int64_t connection_id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "UPDATE tradingview_connections SET status = 'live', "
                                      "last_error = NULL,\n"
                                      "            last_event_at = datetime('now'), updated_at = "
                                      "datetime('now')\n"
                                      "         WHERE id = ?"));
  stmt.bind_int64(1, connection_id);
  return stmt.run();
}

// Can be called again for the same symbol and timeframe: an existing stream keeps its status, so
// one that is already live does not fall back to waiting.
DbResult<TradingViewStream> add_stream(sqlite3* db, std::int64_t connection_id,
                                       std::string_view symbol, std::string_view timeframe) {
  MIREVAST_TRY(auto insert,
               db::Statement::prepare(db,
                                      "INSERT INTO tradingview_streams (connection_id, symbol, "
                                      "timeframe, status)\n"
                                      "         VALUES (?, ?, ?, 'waiting_for_data')\n"
                                      "         ON CONFLICT(connection_id, symbol, timeframe) DO "
                                      "NOTHING"));
  insert.bind_int64(1, connection_id).bind_text(2, symbol).bind_text(3, timeframe);
  MIREVAST_TRY(insert.run());
  // Read back by key, because after DO NOTHING the last insert rowid would belong to some earlier
  // insert.
  MIREVAST_TRY(auto read, db::Statement::prepare(db,
                                                 "SELECT * FROM tradingview_streams WHERE "
                                                 "connection_id = ? AND symbol = ? AND timeframe "
                                                 "= ?"));
  read.bind_int64(1, connection_id).bind_text(2, symbol).bind_text(3, timeframe);
  return db::read_one_typed_row(read, read_stream_row);
}

// Updates an existing stream but creates none; without a matching row the call succeeds and
// changes nothing.
DbResult<void> mark_stream_live(sqlite3* db, std::int64_t connection_id, std::string_view symbol,
                                std::string_view timeframe) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "UPDATE tradingview_streams SET status = 'live', "
                                      "last_event_at = datetime('now')\n"
                                      "         WHERE connection_id = ? AND symbol = ? AND "
                                      "timeframe = ?"));
  stmt.bind_int64(1, connection_id).bind_text(2, symbol).bind_text(3, timeframe);
  return stmt.run();
}

// Timeframes sort as text, so one symbol's streams come as 15m, 1h, 30m, 5m.
DbResult<std::vector<TradingViewStream>> list_streams(sqlite3* db, std::int64_t connection_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT * FROM tradingview_streams WHERE "
                                                 "connection_id = ? ORDER BY symbol, timeframe"));
  stmt.bind_int64(1, connection_id);
  return db::read_typed_rows(stmt, read_stream_row);
}

// The relay's event id is unique within a connection. An event delivered twice is stored once, and
// the second call returns an empty optional, which lets the caller tell a repeat from a new event.
DbResult<std::optional<std::int64_t>> insert_event(sqlite3* db, const NewEvent& event) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "INSERT INTO tradingview_events\n"
                                      "            (connection_id, relay_event_id, relay_seq_id, "
                                      "symbol, timeframe, fired_at, raw_payload, integration_id)\n"
                                      "         VALUES (?, ?, ?, ?, ?, ?, ?, ?)\n"
                                      "         ON CONFLICT(connection_id, relay_event_id) DO "
                                      "NOTHING"));
  stmt.bind_int64(1, event.connection_id)
      .bind_text(2, event.relay_event_id)
      .bind_int64(3, event.relay_seq_id)
      .bind_text(4, event.symbol)
      .bind_text(5, event.timeframe)
      .bind_text(6, event.fired_at)
      .bind_text(7, event.raw_payload)
      .bind_text(8, event.integration_id);
  MIREVAST_TRY(stmt.run());
  // This check must come before the rowid is read: a skipped insert leaves the rowid of an earlier
  // one in place, and the caller would take that for the new event.
  if (sqlite3_changes(db) == 0) {
    return std::nullopt;
  }
  return sqlite3_last_insert_rowid(db);
}

// Gives the highest relay sequence number known for the integration, from either the acknowledged
// mark or the stored events. With 12 acknowledged and 15 stored it returns 15; with no stored
// events it returns 12, and with neither 0. The integration filter keeps events of a former
// integration, which share the connection id, from raising the result. Both coalesce calls are
// needed because SQLite's two-argument max is NULL as soon as one argument is NULL.
DbResult<std::int64_t> relay_seq_watermark(sqlite3* db, std::int64_t connection_id,
                                           std::string_view integration_id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT max(\n"
                                      "            coalesce((SELECT acked_seq_id FROM "
                                      "tradingview_connections WHERE id = ?1), 0),\n"
                                      "            coalesce((SELECT MAX(relay_seq_id) FROM "
                                      "tradingview_events\n"
                                      "                      WHERE connection_id = ?1 AND "
                                      "integration_id = ?2), 0))"));
  stmt.bind_int64(1, connection_id).bind_text(2, integration_id);
  MIREVAST_TRY(const bool row, stmt.step());
  return row ? stmt.column_int64(0) : 0;
}

// The mark never moves down: with 20 stored, a late call with 15 leaves 20. The integration id in
// WHERE makes an acknowledgement for a replaced integration update nothing, although the
// connection id still matches.
DbResult<void> record_acknowledged(sqlite3* db, std::int64_t connection_id,
                                   std::string_view integration_id, std::int64_t highest) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "UPDATE tradingview_connections SET acked_seq_id = "
                                      "max(coalesce(acked_seq_id, 0), ?)\n"
                                      "         WHERE id = ? AND integration_id = ?"));
  stmt.bind_int64(1, highest).bind_int64(2, connection_id).bind_text(3, integration_id);
  return stmt.run();
}

// An empty error writes NULL and so clears the text of an earlier failed parse.
DbResult<void> set_event_parse_status(sqlite3* db, std::int64_t event_id, std::string_view status,
                                      const std::optional<std::string>& error) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "UPDATE tradingview_events SET parse_status = ?, "
                                                 "parse_error = ? WHERE id = ?"));
  stmt.bind_text(1, status).bind_optional_text(2, error).bind_int64(3, event_id);
  return stmt.run();
}

// An unknown event id gives an empty optional, not an error.
DbResult<std::optional<std::string>> event_fired_at(sqlite3* db, std::int64_t event_id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT fired_at FROM tradingview_events WHERE id = ?"));
  stmt.bind_int64(1, event_id);
  return db::read_optional_row(stmt, [](const db::Statement& row) { return row.column_text(0); });
}

// Writes the bar and returns its row id, the same one whether the bar was new or already there.
// bar.figures is a pointer and must not be null.
DbResult<std::int64_t> upsert_footprint_bar(sqlite3* db, const NewBar& bar) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kUpsertBar));
  stmt.bind_int64(1, bar.connection_id)
      .bind_optional_int64(2, bar.event_id)
      .bind_text(3, bar.symbol)
      .bind_optional_text(4, bar.ticker_id)
      .bind_text(5, bar.timeframe)
      .bind_text(6, bar.bar_timestamp);
  // The six fields above take parameters 1 to 6. The 17 figures then fill 7 to 23 in table order,
  // which leaves index at 24 for data_quality and 25 for footprint_source.
  int index = 7;
  for (const FigureColumn& figure : kFigureColumns) {
    stmt.bind_optional_double(index++, bar.figures->*figure.member);
  }
  stmt.bind_text(index, bar.data_quality).bind_text(index + 1, bar.footprint_source);
  MIREVAST_TRY(stmt.run());
  // The id is looked up by the conflict key, since an update of an existing bar does not set the
  // last insert rowid.
  MIREVAST_TRY(auto read, db::Statement::prepare(db,
                                                 "SELECT id FROM footprint_bars WHERE "
                                                 "connection_id = ? AND symbol = ? AND timeframe "
                                                 "= ? AND bar_timestamp = ?"));
  read.bind_int64(1, bar.connection_id).bind_text(2, bar.symbol).bind_text(3, bar.timeframe);
  read.bind_text(4, bar.bar_timestamp);
  MIREVAST_TRY(auto id, db::read_optional_row(
                            read, [](const db::Statement& row) { return row.column_int64(0); }));
  if (!id) {
    return std::unexpected(db::row_not_found_error());
  }
  return *id;
}

// Drops the bar's old levels before inserting the new ones, so levels missing from the new set do
// not linger; an empty span just clears them. Call it inside a transaction if the old levels must
// survive a failed insert.
DbResult<void> replace_imbalances(sqlite3* db, std::int64_t bar_id,
                                  std::span<const RankedImbalance> levels) {
  MIREVAST_TRY(auto remove, db::Statement::prepare(
                                db, "DELETE FROM footprint_imbalances WHERE footprint_bar_id = ?"));
  remove.bind_int64(1, bar_id);
  MIREVAST_TRY(remove.run());
  MIREVAST_TRY(auto insert,
               db::Statement::prepare(db,
                                      "INSERT INTO footprint_imbalances (footprint_bar_id, side, "
                                      "price_level, strength, rank)\n"
                                      "             VALUES (?, ?, ?, ?, ?)"));
  for (const RankedImbalance& level : levels) {
    // One prepared statement serves all levels. SQLite refuses new bindings on a statement that
    // was stepped and not reset, so the reset comes before the binds.
    insert.reset();
    insert.bind_int64(1, bar_id).bind_text(2, level.side).bind_double(3, level.price_level);
    insert.bind_optional_double(4, level.strength).bind_int64(5, level.rank);
    MIREVAST_TRY(insert.run());
  }
  return {};
}

// The newest bar comes first; a chart that draws from left to right has to reverse the list.
DbResult<std::vector<FootprintBar>> recent_footprint_bars(sqlite3* db, std::string_view scope,
                                                          std::string_view symbol,
                                                          std::string_view timeframe,
                                                          std::int64_t limit) {
  return latest_bars(db, scope, symbol, timeframe, limit);
}

DbResult<std::optional<FootprintBar>> latest_footprint_bar(sqlite3* db, std::string_view scope,
                                                           std::string_view symbol,
                                                           std::string_view timeframe) {
  MIREVAST_TRY(auto bars, latest_bars(db, scope, symbol, timeframe, 1));
  // No bar yet is a normal state and gives an empty optional.
  if (bars.empty()) {
    return std::nullopt;
  }
  // An element of a vector is not moved on return by itself; without std::move the whole bar with
  // its strings would be copied.
  return std::move(bars.front());
}

// The pair holds the buy count first and the sell count second. An unknown bar id counts as 0 and
// 0 and is not an error.
DbResult<std::pair<std::int64_t, std::int64_t>> count_bar_imbalances(sqlite3* db,
                                                                     std::int64_t bar_id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT\n"
                                      "            (SELECT COUNT(*) FROM footprint_imbalances "
                                      "WHERE footprint_bar_id = ? AND side = 'buy'),\n"
                                      "            (SELECT COUNT(*) FROM footprint_imbalances "
                                      "WHERE footprint_bar_id = ? AND side = 'sell')"));
  // Each plain placeholder is a parameter of its own, so the id is bound twice.
  stmt.bind_int64(1, bar_id).bind_int64(2, bar_id);
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return std::unexpected(db::row_not_found_error());
  }
  return std::pair{stmt.column_int64(0), stmt.column_int64(1)};
}

}  // namespace mirevast::tradingview
