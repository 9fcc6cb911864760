#pragma once
// The pool of keyed connections to the one database file. A connection is taken for one
// statement or one transaction and given back at once (when the handle goes away).
//
// At most five connections; a request waits up to 30 s, first come first served; a
// connection older than 30 minutes or idle for 10 minutes is closed instead of reused; an
// idle connection is checked before it is handed out. Every connection has foreign keys on and
// a 30 s busy time-out, and keeps its rollback journal between transactions (emptied, not
// deleted): a commit syncs the journal and the database once each.
//
// Connections run without the library's per-connection mutex: a borrowed connection, and every
// statement prepared on it, is used by one thread at a time and not past the lease.

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "db/cipher/connection.hpp"
#include "db/cipher/key.hpp"
#include "db/db_error.hpp"

namespace mirevast::db {

struct PoolSettings {
  std::size_t max_connections = 5;
  std::chrono::milliseconds acquire_timeout = std::chrono::seconds(30);
  std::chrono::seconds max_lifetime = std::chrono::seconds(1800);
  std::chrono::seconds idle_timeout = std::chrono::seconds(600);
  std::chrono::milliseconds busy_timeout = std::chrono::seconds(30);
};

class Pool;

// A connection borrowed from the pool; gives it back when destroyed.
class PooledConnection {
 public:
  PooledConnection(PooledConnection&& other) noexcept;
  PooledConnection& operator=(PooledConnection&&) = delete;
  PooledConnection(const PooledConnection&) = delete;
  ~PooledConnection();

  sqlite3* get() const { return db_; }

 private:
  friend class Pool;
  PooledConnection(std::shared_ptr<Pool> pool, sqlite3* db,
                   std::chrono::steady_clock::time_point opened);

  std::shared_ptr<Pool> pool_;
  sqlite3* db_;
  std::chrono::steady_clock::time_point opened_;
};

class Pool : public std::enable_shared_from_this<Pool> {
 public:
  // Opens one connection at once (creating the file when missing) and keeps it idle.
  static std::expected<std::shared_ptr<Pool>, DbError> open(std::filesystem::path path,
                                                            std::optional<cipher::Key> key,
                                                            PoolSettings settings = {});
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Waits for a free connection; fails with the pool's time-out error after the wait.
  std::expected<PooledConnection, DbError> acquire();

  const std::filesystem::path& path() const { return path_; }

 private:
  friend class PooledConnection;
  struct Idle {
    cipher::Connection db;
    std::chrono::steady_clock::time_point opened;
    std::chrono::steady_clock::time_point returned;
  };

  Pool(std::filesystem::path path, std::optional<cipher::Key> key, PoolSettings settings);
  std::expected<cipher::Connection, DbError> open_connection() const;
  std::optional<Idle> take_usable_idle(std::unique_lock<std::mutex>& lock);
  void give_back(sqlite3* db, std::chrono::steady_clock::time_point opened);
  void skip_abandoned_tickets();

  std::filesystem::path path_;
  std::optional<cipher::Key> key_;
  PoolSettings settings_;

  std::mutex mutex_;
  std::condition_variable freed_;
  std::deque<Idle> idle_;
  std::size_t open_count_ = 0;     // idle + borrowed
  std::uint64_t next_ticket_ = 0;  // first come, first served
  std::uint64_t serving_ = 0;
  std::vector<std::uint64_t> abandoned_;  // tickets whose waiters timed out
};

// The pool's time-out error, for storage functions that report it in their own terms.
bool is_pool_timeout(const DbError& error);

}  // namespace mirevast::db
