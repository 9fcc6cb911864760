// The watcher's own thread with short intervals: it polls only while someone is signed in,
// notices a sign-in at its next tick, never catches up missed ticks, asks at a short beat while
// the backend is away and says when it answers again, and stops with its owner.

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
// beat, not by a burst of the ticks it missed. The times are the backend's, and the period is
// long enough that a loaded machine's jitter cannot pass for the beat.
TEST_F(ChangeWatcherTest, ASlowPollIsNotCaughtUp) {
  constexpr change_watch::ChangeWatcherOptions kSlowBeat{.start_delay = 20ms, .period = 200ms};
  store_session_of(kAlice);
  backend.add_fault({.path_prefix = "/rest/v1/rpc/mirevast_domain_revisions",
                     .action = FaultAction::delay,
                     .delay = 6 * kSlowBeat.period,
                     .times = 1});
  watcher.emplace(state, kSlowBeat);
  ASSERT_TRUE(revisions.wait_for_calls(3, kPatience));
  const auto times = revisions.call_times();
  EXPECT_GE(times[2] - times[1], kSlowBeat.period / 2);
}

// Its usual beat is far beyond the test's patience: only the short one brings the answer in time.
TEST_F(ChangeWatcherTest, WhileTheBackendIsAwayItAsksAtAShortBeatAndTellsItsFirstAnswer) {
  constexpr change_watch::ChangeWatcherOptions kAway{
      .start_delay = 20ms, .period = 10min, .away_period = 50ms};
  store_session_of(kAlice);
  revisions.set_rows(Json::array({row("invoices", 3)}));
  backend.go_away();
  watcher.emplace(state, kAway);
  // The start delay and a few polls that found nobody.
  std::this_thread::sleep_for(kAway.start_delay + 4 * kAway.away_period);
  EXPECT_EQ(page->reachable(), 0);

  backend.come_back();
  ASSERT_TRUE(page->wait_for_reachable(kPatience));
  EXPECT_EQ(page->take(), std::vector<std::string>{"invoices"});
  EXPECT_EQ(page->reachable(), 1);
}

}  // namespace
}  // namespace mirevast::testing
