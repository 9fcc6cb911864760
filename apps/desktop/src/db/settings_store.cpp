/*
 * Reads and upserts text rows of the settings table, singly or several together. put_settings runs
 * put_setting for each row through upsert_rows inside a transaction it opens itself, so the
 * connection must not already hold one: SQLite refuses a nested BEGIN. The other functions open
 * none and join whatever transaction is running.
 */
#include "db/settings_store.hpp"

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

namespace {

constexpr std::string_view kSelect = "SELECT value FROM settings WHERE key = ?";
constexpr std::string_view kUpsert =
    "INSERT INTO settings (key, value) VALUES (?, ?) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Stops at the first failure with the earlier rows written, which is why the caller rolls back.
// When a key comes twice, the later row wins.
std::expected<void, DbError> upsert_rows(sqlite3* db, std::span<const SettingRow> rows) {
  for (const SettingRow& row : rows) {
    auto written = put_setting(db, row.key, row.value);
    if (!written) {
      return written;
    }
  }
  return {};
}

}  // namespace

std::expected<std::optional<std::string>, DbError> get_setting(sqlite3* db, std::string_view key) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, kSelect));
  stmt.bind_text(1, key);
  MIREVAST_TRY(auto row, stmt.step());
  if (!row) {
    return std::optional<std::string>{};
  }
  return std::optional<std::string>{stmt.column_text(0)};
}

// The rows come in the database's order, not that of the keys, so match them by key as load_record
// does.
std::expected<std::vector<SettingRow>, DbError> get_settings(
    sqlite3* db, std::span<const std::string_view> keys) {
  // The SQL below starts with one placeholder and the loop adds the rest, three keys giving IN (?,
  // ?, ?), so an empty list must leave before it.
  if (keys.empty()) {
    return std::vector<SettingRow>{};
  }
  std::string sql = "SELECT key, value FROM settings WHERE key IN (?";
  for (std::size_t i = 1; i < keys.size(); ++i) {
    sql += ", ?";
  }
  MIREVAST_TRY(auto stmt, Statement::prepare(db, sql + ")"));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    stmt.bind_text(static_cast<int>(i) + 1, keys[i]);
  }
  return read_rows(stmt, [](const Statement& row) {
    return SettingRow{row.column_text(0), row.column_text(1)};
  });
}

std::expected<void, DbError> put_setting(sqlite3* db, std::string_view key,
                                         std::string_view value) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, kUpsert));
  stmt.bind_text(1, key).bind_text(2, value);
  return stmt.run();
}

std::expected<void, DbError> put_settings(sqlite3* db, std::span<const SettingRow> rows) {
  // IMMEDIATE takes the write lock up front, so the busy time-out covers a concurrent writer.
  auto begun = execute_script(db, "BEGIN IMMEDIATE");
  if (!begun) {
    return begun;
  }
  auto written = upsert_rows(db, rows);
  if (!written) {
    DbError error = written.error();  // ROLLBACK replaces the connection's last error
    (void)execute_script(db, "ROLLBACK");
    return std::unexpected(std::move(error));
  }
  auto committed = execute_script(db, "COMMIT");
  // A failed COMMIT can leave the transaction open; its error is already kept when the rollback
  // runs.
  if (!committed) {
    (void)execute_script(db, "ROLLBACK");
  }
  return committed;
}

}  // namespace mirevast::db
