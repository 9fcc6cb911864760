// The watcher's own thread with short intervals: it polls only while someone is signed in,
// notices a sign-in at its next tick, never catches up missed ticks, and stops with its owner.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "domains/change_watch/change_watch_fixture.hpp"
#include "domains/change_watch/change_watcher.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;
using change_watch::ChangeWatcher;

constexpr change_watch::ChangeWatcherOptions kQuick{.start_delay = 20ms, .period = 50ms};
// Far beyond any tick of kQuick, so that only a watcher that has stopped polling misses it.
constexpr auto kPatience = 10s;

class ChangeWatcherTest : public ChangeWatchTest {
 protected:
  void TearDown() override {
    watcher.reset();  // before the backend and the state go
    ChangeWatchTest::TearDown();
  }

  std::optional<ChangeWatcher> watcher;
};

TEST_F(ChangeWatcherTest, AnnouncesAfterTheStartDelayAndThenOnlyChanges) {
  store_session_of(kAlice);
  revisions.set_rows(Json::array({row("invoices", 3)}));
  watcher.emplace(state, kQuick);
  ASSERT_TRUE(page->wait_for(1, kPatience));
  ASSERT_TRUE(revisions.wait_for_calls(revisions.calls() + 2, kPatience));
  EXPECT_EQ(page->take(), std::vector<std::string>{"invoices"});

  revisions.set_rows(Json::array({row("invoices", 3, "2024-05-01T10:00:00Z")}));
  ASSERT_TRUE(page->wait_for(1, kPatience));
  EXPECT_EQ(page->take(), std::vector<std::string>{"invoices"});
}

TEST_F(ChangeWatcherTest, SendsNothingWhileSignedOutAndNoticesASignIn) {
  revisions.set_rows(Json::array({row("invoices", 3)}));
  watcher.emplace(state, kQuick);
  // The start delay and well over three ticks.
  std::this_thread::sleep_for(kQuick.start_delay + 4 * kQuick.period);
  EXPECT_TRUE(backend.requests().empty());

  store_session_of(kAlice);
  ASSERT_TRUE(page->wait_for(1, kPatience));
  EXPECT_EQ(page->take(), std::vector<std::string>{"invoices"});
}

// A poll that outlasts several periods is followed by one poll at once and then by the usual
// beat, not by a burst of the ticks it missed.
TEST_F(ChangeWatcherTest, ASlowPollIsNotCaughtUp) {
  store_session_of(kAlice);
  backend.add_fault({.path_prefix = "/rest/v1/rpc/mirevast_domain_revisions",
                     .action = FaultAction::delay,
                     .delay = 6 * kQuick.period,
                     .times = 1});
  watcher.emplace(state, kQuick);
  ASSERT_TRUE(revisions.wait_for_calls(2, kPatience));
  const auto second = std::chrono::steady_clock::now();
  ASSERT_TRUE(revisions.wait_for_calls(3, kPatience));
  EXPECT_GE(std::chrono::steady_clock::now() - second, kQuick.period * 8 / 10);
}

}  // namespace
}  // namespace mirevast::testing
