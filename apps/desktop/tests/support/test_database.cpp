/*
 * Gives a test its own SQLite file in a new temporary folder, either empty or copied from another
 * file, and removes both with the object. A failed open or exec is recorded as a test failure and
 * not thrown, so the calling code carries on. Single values and the full listing go through the
 * same row-printing helper. One migrated file is kept for the whole process as a source for
 * copies.
 */
#include "support/test_database.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "db/migrations.hpp"

namespace mirevast::testing {

namespace {

std::filesystem::path make_temp_dir() {
  // mkdtemp replaces the six X characters in place, so afterwards the string holds the real folder
  // name.
  std::string pattern = (std::filesystem::temp_directory_path() / "mirevast-db-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "could not create a temporary folder";
  }
  return pattern;
}

std::string cell_text(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
      return "NULL";
    // Blobs are printed as SQL literals, high four bits first: the single byte 0x1F becomes x'1f'.
    case SQLITE_BLOB: {
      const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      std::string hex = "x'";
      for (int i = 0; i < sqlite3_column_bytes(stmt, column); ++i) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 0xf];
      }
      return hex + "'";
    }
    // SQLite itself converts integers and reals to text here.
    default:
      return reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  }
}

// Every row of the statement, one line each, cells separated by "|".
std::string rows_of(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    return {};
  }
  std::string out;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      out += (c == 0 ? "" : "|") + cell_text(stmt, c);
    }
    out += '\n';
  }
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace

// dir_ is declared before path_, so it is already set when path_ is built from it.
TestDatabase::TestDatabase() : dir_(make_temp_dir()), path_(dir_ / "kelmaro.db") {
  open();
}

TestDatabase::TestDatabase(const std::filesystem::path& original)
    : dir_(make_temp_dir()), path_(dir_ / "kelmaro.db") {
  std::filesystem::copy_file(original, path_);
  open();
}

TestDatabase::~TestDatabase() {
  sqlite3_close(db_);
  // With an error code remove_all reports a failure instead of throwing, which a destructor must
  // not do.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void TestDatabase::open() {
  if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
    ADD_FAILURE() << "could not open " << path_;
    return;
  }
  // Waits up to 30 seconds for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(db_, 30000);
  // Durability against power loss is not under test; skipping the syncs keeps the many
  // transactions of a full migration fast.
  exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = OFF");
}

void TestDatabase::exec(std::string_view sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    ADD_FAILURE() << sql << "\n-> " << (message != nullptr ? message : "?");
  }
  // SQLite allocated the message; freeing null does nothing, so success needs no case of its own.
  sqlite3_free(message);
}

bool TestDatabase::try_exec(std::string_view sql) {
  return sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string TestDatabase::text(std::string_view sql) {
  const std::string rows = rows_of(db_, std::string(sql));
  const auto end = rows.find('\n');
  return end == std::string::npos ? rows : rows.substr(0, end);
}

std::int64_t TestDatabase::integer(std::string_view sql) {
  // stoll throws when the text does not start with a number, which includes "NULL" and the empty
  // text of a query without rows.
  return std::stoll(text(sql));
}

std::string TestDatabase::listing() {
  std::string out =
      rows_of(db_, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
  std::vector<std::string> tables;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                     &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  for (const auto& table : tables) {
    // The double quotes let a table whose name is also an SQL keyword be selected.
    out += "-- " + table + "\n" + rows_of(db_, "SELECT * FROM \"" + table + "\"");
  }
  return out;
}

const std::filesystem::path& migrated_template() {
  // Both statics are set up once, in this order, even with several threads calling. The object
  // lives until the program exits, so the returned path stays valid and its file stays in place.
  static TestDatabase db;
  static const bool kMigrated = [] {
    auto migrated = db::run_migrations(db.handle());
    EXPECT_TRUE(migrated) << migrated.error().message;
    return migrated.has_value();
  }();
  static_cast<void>(kMigrated);
  return db.path();
}

}  // namespace mirevast::testing
