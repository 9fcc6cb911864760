/*
 * Turns database rows into connection, stream and bar records, and those records into the JSON
 * objects for the front end. The readers take columns by name and stop at the first one that
 * fails, so a caller gets a full record or an error. A bar's figures are not spelled out in either
 * direction: one table, kFigureColumns, drives the reading, the JSON and also the parameter
 * binding in the store.
 */
#include "domains/tradingview/tradingview_records.hpp"

#include "base/try.hpp"

namespace mirevast::tradingview {

using F = FootprintFigures;

// Each entry ties a column and a JSON key to the member that holds the figure. The order is part
// of the contract: upsert_footprint_bar binds by position, so open lands on parameter 7 and
// short_pressure_score on 23. Swapping two entries would store figures in each other's columns
// without an error. The extern declaration in the header gives this const array external linkage.
const std::array<FigureColumn, 17> kFigureColumns = {{
    {"open", "open", &F::open},
    {"high", "high", &F::high},
    {"low", "low", &F::low},
    {"close", "close", &F::close},
    {"volume", "volume", &F::volume},
    {"buy_volume", "buyVolume", &F::buy_volume},
    {"sell_volume", "sellVolume", &F::sell_volume},
    {"total_volume", "totalVolume", &F::total_volume},
    {"delta", "delta", &F::delta},
    {"delta_percent", "deltaPercent", &F::delta_percent},
    {"buy_percent", "buyPercent", &F::buy_percent},
    {"sell_percent", "sellPercent", &F::sell_percent},
    {"poc", "poc", &F::poc},
    {"vah", "vah", &F::vah},
    {"val", "val", &F::val},
    {"long_pressure_score", "longPressureScore", &F::long_pressure_score},
    {"short_pressure_score", "shortPressureScore", &F::short_pressure_score},
}};

std::expected<TradingViewConnection, db::DbError> read_connection_row(const db::TypedColumns& row) {
  // The row's scope and acked_seq_id are not copied into the record; the store uses them in its
  // SQL alone.
  TradingViewConnection read;
  MIREVAST_TRY(read.id, row.integer("id"));
  MIREVAST_TRY(read.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(read.relay_base_url, row.text("relay_base_url"));
  MIREVAST_TRY(read.integration_id, row.text("integration_id"));
  MIREVAST_TRY(read.status, row.text("status"));
  // NULL is a normal value here: connecting writes NULL to last_error and last_event_at until
  // something happens.
  MIREVAST_TRY(read.last_error, row.optional_text("last_error"));
  MIREVAST_TRY(read.last_event_at, row.optional_text("last_event_at"));
  MIREVAST_TRY(read.last_poll_at, row.optional_text("last_poll_at"));
  MIREVAST_TRY(read.created_at, row.text("created_at"));
  MIREVAST_TRY(read.updated_at, row.text("updated_at"));
  return read;
}

std::expected<TradingViewStream, db::DbError> read_stream_row(const db::TypedColumns& row) {
  TradingViewStream read;
  MIREVAST_TRY(read.id, row.integer("id"));
  MIREVAST_TRY(read.connection_id, row.integer("connection_id"));
  MIREVAST_TRY(read.symbol, row.text("symbol"));
  MIREVAST_TRY(read.timeframe, row.text("timeframe"));
  MIREVAST_TRY(read.status, row.text("status"));
  MIREVAST_TRY(read.last_event_at, row.optional_text("last_event_at"));
  MIREVAST_TRY(read.created_at, row.text("created_at"));
  return read;
}

std::expected<FootprintBar, db::DbError> read_footprint_bar_row(const db::TypedColumns& row) {
  FootprintBar read;
  MIREVAST_TRY(read.id, row.integer("id"));
  MIREVAST_TRY(read.connection_id, row.integer("connection_id"));
  // A bar can be stored without an event, so NULL is accepted.
  MIREVAST_TRY(read.event_id, row.optional_integer("event_id"));
  MIREVAST_TRY(read.symbol, row.text("symbol"));
  MIREVAST_TRY(read.ticker_id, row.optional_text("ticker_id"));
  MIREVAST_TRY(read.timeframe, row.text("timeframe"));
  MIREVAST_TRY(read.provider, row.text("provider"));
  MIREVAST_TRY(read.bar_timestamp, row.text("bar_timestamp"));
  for (const FigureColumn& figure : kFigureColumns) {
    // The member access binds tighter than the pointer-to-member operator, so figure.member is
    // taken first and then applied to read.figures. A NULL column leaves the optional empty.
    MIREVAST_TRY(read.figures.*figure.member, row.optional_real(figure.column));
  }
  MIREVAST_TRY(read.data_quality, row.text("data_quality"));
  MIREVAST_TRY(read.footprint_source, row.text("footprint_source"));
  // The store never binds this value; when a bar is written again, the database sets it from its
  // own clock.
  MIREVAST_TRY(read.received_at, row.text("received_at"));
  return read;
}

// An empty optional becomes an explicit null, so the front end can tell "not yet" from a key it
// has misspelled.
Json connection_json(const TradingViewConnection& connection) {
  return Json{{"id", connection.id},
              {"organizationId", connection.organization_id},
              {"relayBaseUrl", connection.relay_base_url},
              {"integrationId", connection.integration_id},
              {"status", connection.status},
              {"lastError", or_null(connection.last_error)},
              {"lastEventAt", or_null(connection.last_event_at)},
              {"lastPollAt", or_null(connection.last_poll_at)},
              {"createdAt", connection.created_at},
              {"updatedAt", connection.updated_at}};
}

Json stream_json(const TradingViewStream& stream) {
  return Json{{"id", stream.id},
              {"connectionId", stream.connection_id},
              {"symbol", stream.symbol},
              {"timeframe", stream.timeframe},
              {"status", stream.status},
              {"lastEventAt", or_null(stream.last_event_at)},
              {"createdAt", stream.created_at}};
}

Json footprint_bar_json(const FootprintBar& bar) {
  Json out{{"id", bar.id},
           {"connectionId", bar.connection_id},
           {"eventId", or_null(bar.event_id)},
           {"symbol", bar.symbol},
           {"tickerId", or_null(bar.ticker_id)},
           {"timeframe", bar.timeframe},
           {"provider", bar.provider},
           {"barTimestamp", bar.bar_timestamp}};
  for (const FigureColumn& figure : kFigureColumns) {
    // The key is a string_view in the table and is copied into a string for the lookup, which adds
    // the key. For the buy_volume entry this writes "buyVolume", with null when the figure is
    // absent.
    out[std::string(figure.json_key)] = or_null(bar.figures.*figure.member);
  }
  out["dataQuality"] = bar.data_quality;
  out["footprintSource"] = bar.footprint_source;
  out["receivedAt"] = bar.received_at;
  return out;
}

}  // namespace mirevast::tradingview
