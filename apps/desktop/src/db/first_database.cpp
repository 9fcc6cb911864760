#include "db/first_database.hpp"

#include <stdio.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/replace_file.hpp"
#include "base/try.hpp"
#include "db/cipher/connection.hpp"
#include "db/db_error.hpp"
#include "db/migrations.hpp"

namespace mirevast::db {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBuildingSuffix = ".new";
// Nothing of the file under construction has to survive a crash: a start that stops leaves it
// for the next one to throw away. The journal in memory still lets a failed step roll back.
constexpr const char* kBuildSettings =
    "PRAGMA foreign_keys = ON; PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; "
    "PRAGMA locking_mode = EXCLUSIVE";

std::string failure(std::string_view what, const std::error_code& error) {
  return "could not create the database (" + std::string(what) + "): " + error.message();
}

bool is_present(const fs::path& file) {
  std::error_code ec;
  return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

// Every migration, each in its own transaction as on the one-by-one road; closing the
// connection writes out the last pages.
std::expected<void, std::string> build_schema(const fs::path& building,
                                              const std::optional<cipher::Key>& key) {
  auto db = cipher::open(building, key, cipher::kDefaultOpenFlags);
  if (!db) {
    return std::unexpected(db.error().message);
  }
  if (sqlite3_exec(db->get(), kBuildSettings, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return std::unexpected(engine_error(db->get()).message);
  }
  if (auto migrated = run_migrations(db->get()); !migrated) {
    return std::unexpected(migrated.error().message);
  }
  return {};
}

std::expected<void, std::string> build_and_place(const fs::path& building, const fs::path& file,
                                                 const std::optional<cipher::Key>& key,
                                                 const BeforePlacing& before_placing) {
  MIREVAST_TRY(build_schema(building, key));
  if (before_placing) {
    MIREVAST_TRY(before_placing());
  }
  if (auto synced = base::sync_file(building); !synced) {
    return std::unexpected(failure("sync", synced.error()));
  }
  // A journal kept beside a database that is gone would be rolled into the new one.
  std::error_code ignored;
  fs::remove(file.string() + "-journal", ignored);
  if (::rename(building.c_str(), file.c_str()) != 0) {
    return std::unexpected(failure("rename", {errno, std::generic_category()}));
  }
  base::sync_folder(file.parent_path());
  return {};
}

}  // namespace

std::expected<void, std::string> create_missing_database(const fs::path& file,
                                                         const std::optional<cipher::Key>& key,
                                                         const BeforePlacing& before_placing) {
  auto placed_beside = [&]() -> std::expected<void, std::string> {
    return before_placing ? before_placing() : std::expected<void, std::string>{};
  };
  if (is_present(file)) {
    return placed_beside();
  }
  fs::path building = file;
  building += kBuildingSuffix;
  std::error_code ignored;
  fs::remove(building, ignored);  // left by a start that stopped half-way
  auto placed = build_and_place(building, file, key, before_placing);
  if (!placed) {
    fs::remove(building, ignored);
  }
  return placed;
}

}  // namespace mirevast::db
