#pragma once
// A database file in a fresh temporary folder, opened as the pool opens its connections
// (foreign keys on), with small helpers to run SQL and read single values in tests.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace mirevast::testing {

class TestDatabase {
 public:
  TestDatabase();  // an empty file
  // A copy of an existing database file.
  explicit TestDatabase(const std::filesystem::path& original);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  sqlite3* handle() const { return db_; }
  const std::filesystem::path& path() const { return path_; }

  // Runs a script; a failure fails the test with the engine's message.
  void exec(std::string_view sql);
  // Runs a script and answers whether it succeeded, for statements that may be refused.
  bool try_exec(std::string_view sql);
  // The first column of the first row as text ("NULL" for NULL, "" when there is no row).
  std::string text(std::string_view sql);
  std::int64_t integer(std::string_view sql);

  // Every schema entry and every row of every table, in a stable order: two databases with
  // the same listing hold the same data.
  std::string listing();

 private:
  void open();

  std::filesystem::path dir_;
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
};

// A database file that has run every embedded migration, made once per test run; tests take
// copies of it through TestDatabase(path).
const std::filesystem::path& migrated_template();

}  // namespace mirevast::testing
