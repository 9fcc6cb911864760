#pragma once
// The settings table: one text row per key. Reading a key that has no row gives none, so the
// caller's default applies; writing replaces the row's value.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "db/db_error.hpp"

namespace mirevast::db {

struct SettingRow {
  std::string key;
  std::string value;
};

std::expected<std::optional<std::string>, DbError> get_setting(sqlite3* db, std::string_view key);

std::expected<void, DbError> put_setting(sqlite3* db, std::string_view key, std::string_view value);

// Writes every row in one transaction, so a failure leaves none of them changed.
std::expected<void, DbError> put_settings(sqlite3* db, std::span<const SettingRow> rows);

}  // namespace mirevast::db
