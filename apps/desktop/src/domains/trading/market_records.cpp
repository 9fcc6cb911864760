/*
 * Reads and writes the trading tables through prepared SQLite statements, with every failure
 * handed up as a DbError. Candles are upserted in one transaction and read back by series, newest
 * first. An analysis takes three dependent steps: the request row supplies the id that the
 * analysis row refers to, and the new analysis row is then looked up again before its id is
 * returned.
 */
#include "domains/trading/market_records.hpp"

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::trading {

namespace {

// A NULL price becomes a decoding error naming the column, so that a missing value can't pass for
// a price of 0 and distort a rating.
std::expected<double, db::DbError> required_real(const db::TypedColumns& row,
                                                 std::string_view name) {
  MIREVAST_TRY(const std::optional<double> value, row.optional_real(name));
  if (!value) {
    return std::unexpected(db::column_decoding_error(name, "NULL"));
  }
  return *value;
}

// Columns are fetched by name, so the SELECT * that feeds this doesn't depend on the column order
// of the table. Volume alone may be NULL.
std::expected<MarketCandle, db::DbError> read_market_candle_row(const db::TypedColumns& row) {
  MarketCandle read;
  MIREVAST_TRY(read.id, row.integer("id"));
  MIREVAST_TRY(read.instrument, row.text("instrument"));
  MIREVAST_TRY(read.timeframe, row.text("timeframe"));
  MIREVAST_TRY(read.occurred_at, row.text("occurred_at"));
  MIREVAST_TRY(read.open, required_real(row, "open"));
  MIREVAST_TRY(read.high, required_real(row, "high"));
  MIREVAST_TRY(read.low, required_real(row, "low"));
  MIREVAST_TRY(read.close, required_real(row, "close"));
  MIREVAST_TRY(read.volume, row.optional_real("volume"));
  MIREVAST_TRY(read.source, row.text("source"));
  return read;
}

std::expected<std::int64_t, db::DbError> record_request(sqlite3* db, std::string_view scope,
                                                        std::string_view instrument,
                                                        std::string_view timeframe) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "INSERT INTO market_requests (organization_id, instrument, "
                                      "timeframe, scope) VALUES (?, ?, ?, ?) RETURNING id"));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, instrument)
      .bind_text(3, timeframe)
      .bind_text(4, scope);
  return db::returned_id(stmt);
}

// The SELECT yields its single row only if a request with this id exists under the same scope.
// Otherwise nothing is inserted and RETURNING gives no id, so an analysis can't be attached to
// another scope's request. The placeholders are positional, which is why the request id is bound
// at 2 and 10 and the scope at 9 and 11; a new column shifts the later numbers.
std::expected<std::int64_t, db::DbError> record_analysis(sqlite3* db, std::string_view scope,
                                                         std::int64_t request_id,
                                                         const AnalysisFigures& figures) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "INSERT INTO trading_analyses (organization_id, market_request_id, "
                   "long_pressure_pct, short_pressure_pct, momentum, confidence_pct, mode, "
                   "data_source_label, scope) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE EXISTS "
                   "(SELECT 1 FROM market_requests WHERE id = ? AND scope = ?) RETURNING id"));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_int64(2, request_id)
      .bind_double(3, figures.long_pct)
      .bind_double(4, figures.short_pct)
      .bind_text(5, figures.momentum)
      .bind_double(6, figures.confidence_pct)
      .bind_text(7, figures.mode)
      .bind_text(8, figures.data_source_label)
      .bind_text(9, scope)
      .bind_int64(10, request_id)
      .bind_text(11, scope);
  return db::returned_id(stmt);
}

std::expected<void, db::DbError> read_analysis_back(sqlite3* db, std::int64_t id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT id FROM trading_analyses WHERE id = ?"));
  stmt.bind_int64(1, id);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::unexpected(db::row_not_found_error());
  }
  return {};
}

}  // namespace

// The time stamps are compared as text, so newest first holds only while the stamps of a series
// share one format. SQLite treats a negative limit as no limit.
std::expected<std::vector<MarketCandle>, db::DbError> latest_market_candles(
    sqlite3* db, std::string_view instrument, std::string_view timeframe, std::int64_t limit) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT * FROM market_data WHERE instrument = ? "
                                                 "AND timeframe = ? ORDER BY occurred_at DESC "
                                                 "LIMIT ?"));
  stmt.bind_text(1, instrument).bind_text(2, timeframe).bind_int64(3, limit);
  return db::read_typed_rows(stmt, read_market_candle_row);
}

// No transaction is opened here: if reading back fails, both rows stay unless the caller has a
// transaction of its own to roll back.
std::expected<std::int64_t, db::DbError> record_trading_analysis(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view instrument,
                                                                 std::string_view timeframe,
                                                                 const AnalysisFigures& figures) {
  MIREVAST_TRY(const std::int64_t request_id, record_request(db, scope, instrument, timeframe));
  MIREVAST_TRY(const std::int64_t id, record_analysis(db, scope, request_id, figures));
  MIREVAST_TRY(read_analysis_back(db, id));
  return id;
}

// The conflict clause needs a unique index over instrument, timeframe and occurred_at, without
// which SQLite refuses to prepare the statement. If one import holds the same time stamp twice,
// the later candle wins. Volume is overwritten even when the new candle has none, so importing
// again without volumes clears the stored ones.
std::expected<void, db::DbError> store_market_candles(sqlite3* db, std::string_view instrument,
                                                      std::string_view timeframe,
                                                      std::span<const CsvCandle> candles) {
  return db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto stmt,
                 db::Statement::prepare(
                     db,
                     "INSERT INTO market_data (instrument, timeframe, occurred_at, open, high, "
                     "low, close, volume, source) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'csv_import') "
                     "ON CONFLICT(instrument, timeframe, occurred_at) DO UPDATE SET open = "
                     "excluded.open, high = excluded.high, low = excluded.low, close = "
                     "excluded.close, volume = excluded.volume"));
    for (const CsvCandle& c : candles) {
      // One statement serves all candles. SQLite rejects new bindings on a statement that has run
      // until it is reset, and binding all eight values each time keeps a previous candle's volume
      // from carrying over.
      stmt.reset()
          .bind_text(1, instrument)
          .bind_text(2, timeframe)
          .bind_text(3, c.occurred_at)
          .bind_double(4, c.open)
          .bind_double(5, c.high)
          .bind_double(6, c.low)
          .bind_double(7, c.close)
          .bind_optional_double(8, c.volume);
      MIREVAST_TRY(stmt.run());
    }
    return {};
  });
}

}  // namespace mirevast::trading
