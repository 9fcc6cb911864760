// The background loop's cadence on short intervals: the first pass after the delay, passes a
// period apart and never at once, a late tick taken at once without a burst after it, and a
// stop that waits for the running pass.

#include "runtime/periodic_loop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace mirevast::runtime {
namespace {

using namespace std::chrono_literals;
using Clock = PeriodicLoop::Clock;

TEST(PeriodicLoop, WaitsTheDelayThenRunsAPeriodApartWithoutOverlap) {
  std::mutex mutex;
  std::vector<Clock::duration> starts;
  std::atomic<int> running = 0;
  std::atomic<bool> overlapped = false;
  const auto begun = Clock::now();
  {
    PeriodicLoop loop(150ms, 100ms, [&] {
      overlapped = overlapped || running++ > 0;
      {
        const std::lock_guard lock(mutex);
        starts.push_back(Clock::now() - begun);
      }
      // The second pass outlasts two periods: the late tick comes at once, then one period on.
      std::this_thread::sleep_for(starts.size() == 2 ? 250ms : 1ms);
      --running;
    });
    std::this_thread::sleep_for(1500ms);
  }
  const std::lock_guard lock(mutex);
  ASSERT_GE(starts.size(), 4u);
  EXPECT_GE(starts[0], 150ms);
  EXPECT_GE(starts[1] - starts[0], 100ms);
  EXPECT_GE(starts[2] - starts[1], 250ms);  // right after the long pass, no earlier
  EXPECT_GE(starts[3] - starts[2], 100ms);  // the missed tick is not delivered as well
  EXPECT_FALSE(overlapped);
}

TEST(PeriodicLoop, StopsWithoutAPassWhileStillWaiting) {
  std::atomic<int> passes = 0;
  {
    PeriodicLoop loop(10s, 10s, [&] { ++passes; });
  }
  EXPECT_EQ(passes, 0);
}

}  // namespace
}  // namespace mirevast::runtime
