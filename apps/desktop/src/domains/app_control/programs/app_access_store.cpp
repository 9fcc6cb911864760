#include "domains/app_control/programs/app_access_store.hpp"

#include <sqlite3.h>

#include <filesystem>
#include <map>

#include "base/json_parse.hpp"
#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "db/immediate_transaction.hpp"
#include "db/statement.hpp"
#include "domains/app_control/programs/catalog.hpp"
#include "domains/app_control/programs/program_resolution.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::string_view kRowColumns =
    "SELECT app_key, display_name, kind, executable_path, launch_target, status, "
    "capabilities_json, decided_at, last_used_at ";

// A different file under a taken key moves on to the next suffix; this many are tried.
constexpr int kMostKeySuffixes = 1000;

AppAccessRow row_of(const db::Statement& stmt) {
  return {stmt.column_text(0),          stmt.column_text(1),          stmt.column_text(2),
          stmt.column_optional_text(3), stmt.column_optional_text(4), stmt.column_text(5),
          stmt.column_text(6),          stmt.column_optional_text(7), stmt.column_optional_text(8)};
}

std::expected<void, db::DbError> upsert_catalog_row(sqlite3* db, const CatalogEntry& entry,
                                                    const std::optional<std::string>& executable) {
  const std::string_view display_name = shown_name(entry, executable);
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "INSERT INTO app_access (app_key, display_name, kind, executable_path, "
                   "launch_target) VALUES (?, ?, ?, ?, ?) ON CONFLICT(app_key) DO UPDATE SET "
                   "display_name = excluded.display_name, executable_path = "
                   "excluded.executable_path, launch_target = excluded.launch_target"));
  stmt.bind_text(1, entry.key)
      .bind_text(2, display_name)
      .bind_text(3, kind_name(entry.kind))
      .bind_optional_text(4, executable)
      .bind_optional_text(5, entry.launch_target);
  return stmt.run();
}

struct StoredCatalogRow {
  std::string display_name;
  std::optional<std::string> executable_path;
  std::optional<std::string> launch_target;
};

std::expected<std::map<std::string, StoredCatalogRow, std::less<>>, db::DbError>
stored_catalog_rows(sqlite3* db) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT app_key, display_name, executable_path, launch_target FROM "
                              "app_access WHERE kind <> 'custom'"));
  std::map<std::string, StoredCatalogRow, std::less<>> rows;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return rows;
    }
    rows.emplace(stmt.column_text(0),
                 StoredCatalogRow{stmt.column_text(1), stmt.column_optional_text(2),
                                  stmt.column_optional_text(3)});
  }
}

std::expected<std::int64_t, db::DbError> changed_rows(sqlite3* db) {
  return static_cast<std::int64_t>(sqlite3_changes(db));
}

std::expected<std::optional<std::string>, db::DbError> stored_path(sqlite3* db,
                                                                   std::string_view key) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "SELECT executable_path FROM app_access WHERE app_key = ?"));
  stmt.bind_text(1, key);
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return std::nullopt;
  }
  return stmt.column_optional_text(0).value_or(std::string());
}

std::expected<void, db::DbError> insert_custom_row(sqlite3* db, std::string_view key,
                                                   std::string_view display_name,
                                                   std::string_view path) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "INSERT INTO app_access (app_key, display_name, kind, "
                                      "executable_path) VALUES (?, ?, 'custom', ?)"));
  stmt.bind_text(1, key).bind_text(2, display_name).bind_text(3, path);
  return stmt.run();
}

std::expected<void, db::DbError> rename_custom_row(sqlite3* db, std::string_view key,
                                                   std::string_view display_name) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "UPDATE app_access SET display_name = ? WHERE app_key = ?"));
  stmt.bind_text(1, display_name).bind_text(2, key);
  return stmt.run();
}

std::string keyed_with_suffix(const std::string& key, int number) {
  return number == 1 ? key : key + "_" + std::to_string(number);
}

std::string key_slug(std::string_view stem) {
  std::string slug;
  for (const char c : base::to_lower(stem)) {
    const bool ascii_word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (ascii_word) {
      slug.push_back(c);
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      slug.push_back('_');  // one per character, not per byte
    }
  }
  const std::size_t first = slug.find_first_not_of('_');
  if (first == std::string::npos) {
    return {};
  }
  return slug.substr(first, slug.find_last_not_of('_') - first + 1);
}

}  // namespace

std::expected<void, db::DbError> refresh_app_access(sqlite3* db, platform::ProgramLookup* lookup) {
  const auto found = resolve_catalog(lookup);
  const auto entries = catalog();
  MIREVAST_TRY(const auto stored, stored_catalog_rows(db));
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto row = stored.find(entries[i].key);
    const bool unchanged = row != stored.end() &&
                           row->second.display_name == shown_name(entries[i], found[i]) &&
                           row->second.executable_path == found[i] &&
                           row->second.launch_target == entries[i].launch_target;
    if (!unchanged) {
      changed.push_back(i);
    }
  }
  const auto write_changed = [&]() -> std::expected<void, db::DbError> {
    for (const std::size_t i : changed) {
      MIREVAST_TRY(upsert_catalog_row(db, entries[i], found[i]));
    }
    return {};
  };
  // Unchanged rows are not written, and the changed ones in one commit (inside the caller's
  // transaction when it holds one): a first listing would otherwise sync the file a dozen times.
  if (changed.empty() || sqlite3_get_autocommit(db) == 0) {
    return write_changed();
  }
  return db::in_immediate_transaction(db, write_changed);
}

std::expected<std::vector<AppAccessEntry>, db::DbError> load_app_access(
    sqlite3* db, platform::ProgramLookup* lookup) {
  MIREVAST_TRY(refresh_app_access(db, lookup));
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, std::string(kRowColumns) +
                                                         "FROM app_access ORDER BY kind, "
                                                         "display_name"));
  std::vector<AppAccessEntry> entries;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return entries;
    }
    entries.push_back(app_access_entry_from_row(row_of(stmt)));
  }
}

std::expected<std::optional<AppAccessEntry>, db::DbError> get_app_access(sqlite3* db,
                                                                         std::string_view key) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, std::string(kRowColumns) + "FROM app_access WHERE app_key = ?"));
  stmt.bind_text(1, key);
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return std::nullopt;
  }
  return app_access_entry_from_row(row_of(stmt));
}

std::expected<void, db::DbError> mark_app_used(sqlite3* db, std::string_view key) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, "UPDATE app_access SET last_used_at = datetime('now') WHERE app_key = ?"));
  stmt.bind_text(1, key);
  return stmt.run();
}

std::expected<bool, db::DbError> needs_onboarding(sqlite3* db, platform::ProgramLookup* lookup) {
  MIREVAST_TRY(refresh_app_access(db, lookup));
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, "SELECT COUNT(*) AS n FROM app_access WHERE status <> 'not_asked'"));
  MIREVAST_TRY(const bool row, stmt.step());
  return !row || stmt.column_int64(0) <= 0;
}

std::expected<void, db::DbError> decide_app_access(
    sqlite3* db, std::string_view key, AppStatus status,
    const std::vector<AppCapability>& requested,
    const std::optional<std::vector<std::string>>& named_folders) {
  MIREVAST_TRY(const auto entry, get_app_access(db, key));
  const auto supported = supported_capabilities(key, entry && entry->executable_path.has_value());
  std::vector<AppCapability> granted;
  if (status == AppStatus::allowed) {
    for (const AppCapability capability : requested) {
      if (has_capability(supported, capability)) {
        granted.push_back(capability);
      }
    }
  }
  std::optional<std::string> folders;
  if (!has_capability(granted, AppCapability::shell)) {
    folders = "[]";
  } else if (named_folders) {
    folders = Json(*named_folders).dump();
  }
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "UPDATE app_access SET status = ?, capabilities_json = ?, decided_at = "
                   "datetime('now'), write_folders_json = coalesce(?, write_folders_json) WHERE "
                   "app_key = ?"));
  stmt.bind_text(1, status_name(status))
      .bind_text(2, capabilities_to_json(granted))
      .bind_optional_text(3, folders)
      .bind_text(4, key);
  return stmt.run();
}

std::expected<std::vector<std::string>, db::DbError> load_named_folders(sqlite3* db,
                                                                        std::string_view key) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "SELECT write_folders_json FROM app_access WHERE app_key = ?"));
  stmt.bind_text(1, key);
  MIREVAST_TRY(const bool row, stmt.step());
  std::vector<std::string> folders;
  if (!row) {
    return folders;
  }
  const auto parsed = base::parse_json(stmt.column_text(0));
  if (parsed && parsed->is_array()) {
    for (const Json& folder : *parsed) {
      if (folder.is_string()) {
        folders.push_back(folder.get<std::string>());
      }
    }
  }
  return folders;
}

std::expected<bool, db::DbError> reset_app_access(sqlite3* db, std::string_view key) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE app_access SET status = 'not_asked', capabilities_json = "
                              "'[]', decided_at = NULL, write_folders_json = '[]' WHERE app_key = "
                              "? AND kind <> 'custom'"));
  stmt.bind_text(1, key);
  MIREVAST_TRY(stmt.run());
  MIREVAST_TRY(const std::int64_t changed, changed_rows(db));
  return changed > 0;
}

std::string program_file_stem(std::string_view executable_path) {
  std::string stem = std::filesystem::path(executable_path).filename().string();
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) {
    stem.resize(dot);
  }
  return stem;
}

std::string custom_app_key(std::string_view executable_path) {
  std::string stem = program_file_stem(executable_path);
  if (stem.empty()) {
    stem = "programm";
  }
  return "custom." + key_slug(stem);
}

std::expected<std::string, db::DbError> add_custom_app(sqlite3* db, std::string_view display_name,
                                                       std::string_view executable_path) {
  const std::string key = custom_app_key(executable_path);
  for (int number = 1; number <= kMostKeySuffixes; ++number) {
    std::string candidate = keyed_with_suffix(key, number);
    MIREVAST_TRY(const auto path, stored_path(db, candidate));
    if (!path) {
      MIREVAST_TRY(insert_custom_row(db, candidate, display_name, executable_path));
      return candidate;
    }
    if (*path == executable_path) {
      MIREVAST_TRY(rename_custom_row(db, candidate, display_name));
      return candidate;
    }
  }
  return std::unexpected(db::DbError{.message = "no free key for the program " + key});
}

std::expected<bool, db::DbError> remove_custom_app(sqlite3* db, std::string_view key) {
  if (find_catalog_entry(key) != nullptr) {
    return false;
  }
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "DELETE FROM app_access WHERE app_key = ? AND kind = 'custom'"));
  stmt.bind_text(1, key);
  MIREVAST_TRY(stmt.run());
  MIREVAST_TRY(const std::int64_t changed, changed_rows(db));
  return changed > 0;
}

}  // namespace mirevast::app_control
