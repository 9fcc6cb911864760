// The connection pool: keyed connections with foreign keys on, at most five at a time, waiters
// served in order, and a time-out when nobody gives a connection back.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "db/pool.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::db {
namespace {

std::optional<cipher::Key> test_key() {
  return cipher::Key::parse("x'" + std::string(64, '7') + "'");
}

PoolSettings quick_settings() {
  PoolSettings s;
  s.acquire_timeout = std::chrono::milliseconds(200);
  return s;
}

TEST(Pool, ConnectionsAreKeyedWithForeignKeysOn) {
  testing::TempProfile profile;
  auto pool = Pool::open(profile.root() / "p.db", test_key(), quick_settings());
  ASSERT_TRUE(pool) << pool.error().message;
  auto c = (*pool)->acquire();
  ASSERT_TRUE(c);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(c->get(), "PRAGMA foreign_keys", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
  sqlite3_finalize(stmt);
}

TEST(Pool, SixthRequestWaitsThenTimesOut) {
  testing::TempProfile profile;
  auto pool = Pool::open(profile.root() / "p.db", test_key(), quick_settings());
  ASSERT_TRUE(pool);
  std::vector<PooledConnection> held;
  for (int i = 0; i < 5; ++i) {
    auto c = (*pool)->acquire();
    ASSERT_TRUE(c) << i;
    held.push_back(std::move(*c));
  }
  auto sixth = (*pool)->acquire();
  ASSERT_FALSE(sixth);
  EXPECT_TRUE(is_pool_timeout(sixth.error()));

  // A connection given back while a request waits is handed to it.
  auto waiting = std::async(std::launch::async, [&] { return (*pool)->acquire().has_value(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  held.pop_back();
  EXPECT_TRUE(waiting.get());
}

// The key check of a new connection reads the schema: while another connection commits it
// waits for the lock like any statement of the pool, instead of failing as locked.
TEST(Pool, AConnectionOpenedDuringACommitWaitsForIt) {
  testing::TempProfile profile;
  auto pool = Pool::open(profile.root() / "p.db", test_key(), quick_settings());
  ASSERT_TRUE(pool);
  auto writer = cipher::open(profile.root() / "p.db", test_key());
  ASSERT_TRUE(writer);
  ASSERT_EQ(
      sqlite3_exec(writer->get(), "BEGIN EXCLUSIVE; CREATE TABLE t(x)", nullptr, nullptr, nullptr),
      SQLITE_OK);
  auto commit = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return sqlite3_exec(writer->get(), "COMMIT", nullptr, nullptr, nullptr);
  });
  // The pool's first connection is idle; the second is opened now, under the writer's lock.
  auto first = (*pool)->acquire();
  ASSERT_TRUE(first);
  auto second = (*pool)->acquire();
  EXPECT_TRUE(second) << (second ? "" : second.error().message);
  EXPECT_EQ(commit.get(), SQLITE_OK);
}

TEST(Pool, WaitersAreServedInOrder) {
  testing::TempProfile profile;
  PoolSettings settings = quick_settings();
  settings.max_connections = 1;
  settings.acquire_timeout = std::chrono::seconds(5);
  auto pool = Pool::open(profile.root() / "p.db", test_key(), settings);
  ASSERT_TRUE(pool);
  auto first = (*pool)->acquire();
  ASSERT_TRUE(first);

  std::mutex order_mutex;
  std::vector<int> order;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&, i] {
      auto c = (*pool)->acquire();
      ASSERT_TRUE(c);
      std::lock_guard lock(order_mutex);
      order.push_back(i);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // queue them one by one
  }
  { auto release = std::move(*first); }
  for (auto& t : waiters) {
    t.join();
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace mirevast::db
