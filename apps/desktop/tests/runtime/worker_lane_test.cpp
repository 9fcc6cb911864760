// Workers come with the work and go with it: none before the first piece, one per piece that
// finds no idle worker up to the maximum, none once they have been idle for the limit.

#include "runtime/worker_lane.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

namespace mirevast::runtime {
namespace {

using namespace std::chrono_literals;

bool eventually(const auto& condition) {
  for (int i = 0; i < 500 && !condition(); ++i) {
    std::this_thread::sleep_for(10ms);
  }
  return condition();
}

TEST(WorkerLane, StartsWorkersWithTheWorkUpToTheMaximumAndEndsThemWhenIdle) {
  WorkerLane lane(3, 50ms);
  EXPECT_EQ(lane.workers(), 0u);

  std::latch release(1);
  std::atomic<int> running = 0;
  std::atomic<int> done = 0;
  for (int i = 0; i < 5; ++i) {
    lane.post([&] {
      ++running;
      release.wait();
      ++done;
    });
  }
  ASSERT_TRUE(eventually([&] { return running == 3; }));
  EXPECT_EQ(lane.workers(), 3u);

  release.count_down();
  ASSERT_TRUE(eventually([&] { return done == 5; }));
  EXPECT_TRUE(eventually([&] { return lane.workers() == 0; }));

  // Work after the workers ended starts one again.
  std::atomic<bool> again = false;
  lane.post([&] { again = true; });
  EXPECT_TRUE(eventually([&] { return again.load(); }));
}

TEST(WorkerLane, JoinRunsTheQueueOutAndStopAbandonsIt) {
  std::atomic<int> done = 0;
  {
    WorkerLane lane(1, 10s);
    for (int i = 0; i < 10; ++i) {
      lane.post([&] { ++done; });
    }
    lane.join();
    EXPECT_EQ(done, 10);
    EXPECT_EQ(lane.workers(), 0u);
  }

  done = 0;
  WorkerLane lane(1, 10s);
  std::latch started(1);
  std::latch release(1);
  lane.post([&] {
    started.count_down();
    release.wait();
    ++done;
  });
  for (int i = 0; i < 10; ++i) {
    lane.post([&] { ++done; });
  }
  started.wait();
  std::thread stopper([&] { lane.stop(); });
  EXPECT_TRUE(eventually([&] { return lane.stopped(); }));
  release.count_down();
  stopper.join();
  EXPECT_EQ(done, 1);  // the running piece finished, the queued ones never ran
  lane.post([&] { ++done; });
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace mirevast::runtime
