#pragma once
// A background loop on a thread of its own: a start delay, then a period whose first tick comes
// at once. Passes never overlap; a tick taken late (a long pass, a machine that slept) runs at
// once and the next comes one period after it, so missed ticks never come in a burst. Stops,
// waiting for a running pass, when it goes.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace mirevast::runtime {

class PeriodicLoop {
 public:
  using Clock = std::chrono::steady_clock;

  PeriodicLoop(Clock::duration delay, Clock::duration period, std::function<void()> pass);
  PeriodicLoop(const PeriodicLoop&) = delete;
  PeriodicLoop& operator=(const PeriodicLoop&) = delete;
  ~PeriodicLoop();

 private:
  void run(const std::stop_token& stop);
  // False when the loop was stopped while waiting.
  bool wait_until(const std::stop_token& stop, Clock::time_point when);

  Clock::duration delay_;
  Clock::duration period_;
  std::function<void()> pass_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: it starts once everything it uses is there
};

}  // namespace mirevast::runtime
