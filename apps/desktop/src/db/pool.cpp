#include "db/pool.hpp"

#include "base/replace_file.hpp"
#include "base/try.hpp"
#include "db/passage_rank.hpp"

#include <algorithm>
#include <utility>

namespace mirevast::db {

namespace {

constexpr std::string_view kTimeoutText = "pool timed out while waiting for an open connection";

using Clock = std::chrono::steady_clock;

DbError pool_timeout_error() {
  return DbError{DbErrorKind::engine, SQLITE_BUSY, std::string(kTimeoutText)};
}

// Every page read from disk costs an HMAC check; a larger cache keeps hot pages decrypted. The
// rollback journal stays between transactions, emptied instead of deleted, so a commit neither
// syncs the folder for a new journal nor unlinks it; at the normal level a commit syncs the
// journal once before the database is written and the database once, and the journal's
// checksums tell records that a power loss cut short. A commit an outage catches before its
// emptied journal reached the disk may roll back at the next start; the file stays whole.
constexpr const char* kConnectionSettings =
    "PRAGMA foreign_keys = ON; PRAGMA cache_size = -16384; PRAGMA journal_mode = TRUNCATE; "
    "PRAGMA synchronous = NORMAL";

// A cheap statement that fails on a connection that can no longer read the file.
bool connection_works(sqlite3* db) {
  return sqlite3_exec(db, "SELECT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

bool is_pool_timeout(const DbError& error) {
  return error.message == kTimeoutText;
}

PooledConnection::PooledConnection(std::shared_ptr<Pool> pool, sqlite3* db,
                                   Clock::time_point opened)
    : pool_(std::move(pool)), db_(db), opened_(opened) {}

PooledConnection::PooledConnection(PooledConnection&& other) noexcept
    : pool_(std::move(other.pool_)),
      db_(std::exchange(other.db_, nullptr)),
      opened_(other.opened_) {}

PooledConnection::~PooledConnection() {
  if (db_ != nullptr && pool_) {
    pool_->give_back(db_, opened_);
  }
}

Pool::Pool(std::filesystem::path path, std::optional<cipher::Key> key, PoolSettings settings)
    : path_(std::move(path)), key_(std::move(key)), settings_(settings) {}

Pool::~Pool() = default;

std::expected<std::shared_ptr<Pool>, DbError> Pool::open(std::filesystem::path path,
                                                         std::optional<cipher::Key> key,
                                                         PoolSettings settings) {
  std::shared_ptr<Pool> pool(new Pool(std::move(path), std::move(key), settings));
  MIREVAST_TRY(auto first, pool->open_connection());
  auto now = Clock::now();
  pool->idle_.push_back({std::move(first), now, now});
  pool->open_count_ = 1;
  // A journal kept from an earlier run is opened as it is, without the folder sync that follows
  // the creation of one; its name may not have reached the disk if that run stopped early.
  base::sync_folder(pool->path_.parent_path());
  return pool;
}

// Without the connection's own mutex (multi-thread mode): the library would otherwise take it on
// every step and column read, a tenth of a long list's time. That is safe only while no
// connection is used by two threads at once, which holds here: a connection is reached only
// through its lease, whose borrower uses it on one thread at a time and hands it back before
// another can take it (a lease moved between threads is used by one after the other); idle
// connections are checked and closed under the pool's lock. Nothing keeps a connection, a
// statement or a raw handle past its lease (the readers that run side by side in a chat turn
// take a lease each), no progress handler or hook runs on another thread, and nothing calls
// sqlite3_interrupt, which the library allows from another thread in this mode too. The cipher
// layer keeps its shared state under locks of its own, and its per-file state belongs to the
// connection.
std::expected<cipher::Connection, DbError> Pool::open_connection() const {
  auto db = cipher::open(path_, key_, cipher::kDefaultOpenFlags | SQLITE_OPEN_NOMUTEX,
                         settings_.busy_timeout);
  if (!db) {
    return std::unexpected(DbError{DbErrorKind::engine, db.error().code, db.error().message});
  }
  if (sqlite3_exec(db->get(), kConnectionSettings, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return std::unexpected(engine_error(db->get()));
  }
  MIREVAST_TRY(register_passage_rank(db->get()));
  return std::move(*db);
}

// Most recently returned first, so rarely used connections age out; expired ones are closed.
std::optional<Pool::Idle> Pool::take_usable_idle(std::unique_lock<std::mutex>&) {
  auto now = Clock::now();
  while (!idle_.empty()) {
    Idle candidate = std::move(idle_.back());
    idle_.pop_back();
    bool expired = now - candidate.opened > settings_.max_lifetime ||
                   now - candidate.returned > settings_.idle_timeout;
    if (!expired && connection_works(candidate.db.get())) {
      return candidate;
    }
    --open_count_;  // candidate closes here
  }
  return std::nullopt;
}

std::expected<PooledConnection, DbError> Pool::acquire() {
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = next_ticket_++;
  const auto deadline = Clock::now() + settings_.acquire_timeout;
  // Waiters are served in ticket order; a waiter that gives up passes its turn on.
  while (true) {
    if (ticket == serving_) {
      if (auto idle = take_usable_idle(lock)) {
        ++serving_;
        freed_.notify_all();
        return PooledConnection(shared_from_this(), idle->db.release(), idle->opened);
      }
      if (open_count_ < settings_.max_connections) {
        ++open_count_;
        ++serving_;
        freed_.notify_all();
        lock.unlock();
        auto opened = open_connection();
        if (!opened) {
          lock.lock();
          --open_count_;
          freed_.notify_all();
          return std::unexpected(opened.error());
        }
        return PooledConnection(shared_from_this(), opened->release(), Clock::now());
      }
    }
    if (freed_.wait_until(lock, deadline) == std::cv_status::timeout) {
      abandoned_.push_back(ticket);
      skip_abandoned_tickets();
      freed_.notify_all();
      return std::unexpected(pool_timeout_error());
    }
    skip_abandoned_tickets();
  }
}

void Pool::skip_abandoned_tickets() {
  for (auto it = std::find(abandoned_.begin(), abandoned_.end(), serving_); it != abandoned_.end();
       it = std::find(abandoned_.begin(), abandoned_.end(), serving_)) {
    abandoned_.erase(it);
    ++serving_;
  }
}

void Pool::give_back(sqlite3* db, Clock::time_point opened) {
  cipher::Connection connection(db);
  auto now = Clock::now();
  std::lock_guard lock(mutex_);
  // A connection left inside a transaction by its borrower is not reused.
  if (now - opened > settings_.max_lifetime || !sqlite3_get_autocommit(db)) {
    --open_count_;
  } else {
    idle_.push_back({std::move(connection), opened, now});
  }
  freed_.notify_all();
}

}  // namespace mirevast::db
