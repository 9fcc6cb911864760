#pragma once
// A queue of work with the threads that run it, started as the work comes: a worker starts only
// when work finds no idle one (up to a maximum) and ends after a spell without work. An idle
// program therefore holds no worker threads, and a burst gets as many as it needs.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace mirevast::runtime {

class WorkerLane {
 public:
  WorkerLane(std::size_t max_workers, std::chrono::milliseconds idle_limit);
  WorkerLane(const WorkerLane&) = delete;
  WorkerLane& operator=(const WorkerLane&) = delete;
  ~WorkerLane();  // join()

  // Work posted after stop() is dropped.
  void post(std::function<void()> work);

  // Abandons queued work and waits for the running work.
  void stop();
  // Runs the queued work out, then waits for every worker to end.
  void join();

  // Threads alive now, for figures and tests.
  std::size_t workers() const;
  // Whether stop() has begun, for tests.
  bool stopped() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace mirevast::runtime
