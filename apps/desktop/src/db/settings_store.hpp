#pragma once
// The settings table: one text row per key. Reading a key that has no row gives none, so the
// caller's default applies; writing replaces the row's value. Every layer keeps its settings
// here (the hosted connection as well as the domains' sections), so it sits with the engine.

#include <sqlite3.h>

#include <algorithm>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "db/db_error.hpp"

namespace mirevast::db {

struct SettingRow {
  std::string key;
  std::string value;
};

std::expected<std::optional<std::string>, DbError> get_setting(sqlite3* db, std::string_view key);

// The stored rows among the keys, in one statement; a key without a row is left out.
std::expected<std::vector<SettingRow>, DbError> get_settings(
    sqlite3* db, std::span<const std::string_view> keys);

std::expected<void, DbError> put_setting(sqlite3* db, std::string_view key, std::string_view value);

// Writes every row in one transaction, so a failure leaves none of them changed.
std::expected<void, DbError> put_settings(sqlite3* db, std::span<const SettingRow> rows);

// A settings section is a record form whose members carry settings keys.
// Starts from `record` (the section's defaults) and takes every stored key that fits; the first
// database error ends the load, and no partly read section is returned.
template <typename S>
std::expected<S, DbError> load_record(sqlite3* db, const base::RecordForm<S>& form, S record) {
  std::vector<std::string_view> keys;
  for (const base::Field<S>& member : form.fields) {
    if (!member.key.empty()) {
      keys.push_back(member.key);
    }
  }
  MIREVAST_TRY(const auto stored, get_settings(db, keys));
  for (const base::Field<S>& member : form.fields) {
    const auto row = std::ranges::find(stored, member.key, &SettingRow::key);
    if (!member.key.empty() && row != stored.end()) {
      member.read_stored(record, row->value);
    }
  }
  return record;
}

template <typename S>
std::vector<SettingRow> record_rows(const base::RecordForm<S>& form, const S& record) {
  std::vector<SettingRow> rows;
  for (const base::Field<S>& member : form.fields) {
    if (!member.key.empty()) {
      rows.push_back({std::string(member.key), member.stored(record)});
    }
  }
  return rows;
}

// Every key of the section, also those that did not change, in one transaction.
template <typename S>
std::expected<void, DbError> store_record(sqlite3* db, const base::RecordForm<S>& form,
                                          const S& record) {
  return put_settings(db, record_rows(form, record));
}

}  // namespace mirevast::db
