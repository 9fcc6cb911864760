/*
 * Runs the pass on the loop's own thread, between waits that a stop request can cut short. The
 * destructor only asks for the stop; the jthread member then joins as it is destroyed.
 */
#include "runtime/periodic_loop.hpp"

#include <algorithm>

namespace mirevast::runtime {

PeriodicLoop::PeriodicLoop(Clock::duration delay, Clock::duration period,
                           std::function<void()> pass)
    : delay_(delay),
      period_(period),
      pass_(std::move(pass)),
      thread_([this](const std::stop_token& stop) { run(stop); }) {}

PeriodicLoop::~PeriodicLoop() {
  thread_.request_stop();
  wake_.notify_all();
}

bool PeriodicLoop::wait_until(const std::stop_token& stop, Clock::time_point when) {
  std::unique_lock lock(mutex_);
  // The predicate is never true, so stray wake-ups go back to waiting and only the time or a stop
  // ends it.
  return !wake_.wait_until(lock, stop, when, [] { return false; }) && !stop.stop_requested();
}

void PeriodicLoop::run(const std::stop_token& stop) {
  Clock::time_point tick = Clock::now() + delay_;
  while (wait_until(stop, tick)) {
    // With a 10 s period, a tick due at 20 s but taken at 47 s puts the next at 57 s, not 30 s.
    const Clock::time_point taken = std::max(tick, Clock::now());
    pass_();
    tick = taken + period_;
  }
}

}  // namespace mirevast::runtime
