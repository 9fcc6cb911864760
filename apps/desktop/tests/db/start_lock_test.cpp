// A start that finds another preparing the database waits for it, and says so once the wait is
// over instead of hanging with it.

#include "db/start_lock.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "support/temp_profile.hpp"

namespace mirevast::db {
namespace {

using namespace std::chrono_literals;

TEST(StartLock, ASecondStartWaitsForTheFirstAndNoLongerThanItsWait) {
  testing::TempProfile profile;
  std::optional<StartLock> first;
  first.emplace(*StartLock::take(profile.root()));

  const auto before = std::chrono::steady_clock::now();
  auto late = StartLock::take(profile.root(), 100ms);
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error().kind, StartLockError::Kind::held);
  EXPECT_GE(std::chrono::steady_clock::now() - before, 100ms);

  std::thread done([&] {
    std::this_thread::sleep_for(50ms);
    first.reset();
  });
  EXPECT_TRUE(StartLock::take(profile.root(), 10s));
  done.join();
}

}  // namespace
}  // namespace mirevast::db
