#pragma once
// The backend's one in-memory SQLite database, shared by the server's threads and the test:
// one request at a time holds the connection. Foreign keys are enforced, as on Postgres.

#include <sqlite3.h>

#include <mutex>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::testing::hosted {

class MemoryDatabase {
 public:
  // An empty database that has run the schema script.
  explicit MemoryDatabase(std::string_view schema);
  ~MemoryDatabase();
  MemoryDatabase(const MemoryDatabase&) = delete;
  MemoryDatabase& operator=(const MemoryDatabase&) = delete;

  // Runs `work(sqlite3*)` while no other caller uses the connection.
  template <class Work>
  auto with_connection(Work&& work) {
    std::lock_guard lock(mutex_);
    return work(db_);
  }

  // A script of statements; throws std::runtime_error with the engine's message.
  void execute(std::string_view sql);
  // The rows of one statement with bound values, shown as the REST routes show them.
  Json query(std::string_view sql, const std::vector<Json>& params);

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace mirevast::testing::hosted
