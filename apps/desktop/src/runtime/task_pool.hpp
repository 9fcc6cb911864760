#pragma once
// The asynchronous runtime: one pool for command tasks, background loops and start-up jobs,
// and a separate pool for blocking work (database, files, audio), so no task blocks the other.
// Each starts its threads as work comes and lets idle ones end, so an idle program holds none.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <type_traits>

#include "runtime/worker_lane.hpp"

namespace mirevast::runtime {

class TaskPool {
 public:
  // A worker without work for this long ends; the next work starts a new one.
  static constexpr std::chrono::seconds kIdleLimit{10};

  // At most this many threads each; none is started before there is work.
  TaskPool(std::size_t task_threads, std::size_t blocking_threads)
      : tasks_(task_threads, kIdleLimit), blocking_(blocking_threads, kIdleLimit) {}
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool() { join(); }

  void spawn(std::function<void()> task) { tasks_.post(std::move(task)); }
  void spawn_blocking(std::function<void()> work) { blocking_.post(std::move(work)); }

  // Runs fn on the task pool and waits for its result (start-up jobs).
  template <typename Fn>
  auto run_and_wait(Fn fn) -> std::invoke_result_t<Fn> {
    return post_and_wait(tasks_, std::move(fn));
  }

  // Runs fn on the blocking pool and waits for its result: a task hands long CPU work there, so
  // that the command tasks stay free for other callers.
  template <typename Fn>
  auto run_blocking_and_wait(Fn fn) -> std::invoke_result_t<Fn> {
    return post_and_wait(blocking_, std::move(fn));
  }

  // Abandons queued work and waits for the running tasks; used when a headless call is done.
  void stop() {
    stopping_.store(true);
    tasks_.stop();
    blocking_.stop();
  }

  // Set once stop() begins: long work that watches it ends early instead of holding stop up.
  const std::atomic<bool>& stopping() const { return stopping_; }

  void join() {
    tasks_.join();
    blocking_.join();
  }

 private:
  template <typename Fn>
  static auto post_and_wait(WorkerLane& lane, Fn fn) -> std::invoke_result_t<Fn> {
    std::packaged_task<std::invoke_result_t<Fn>()> job(std::move(fn));
    auto result = job.get_future();
    lane.post([&job] { job(); });
    return result.get();
  }

  std::atomic<bool> stopping_ = false;
  WorkerLane tasks_;
  WorkerLane blocking_;
};

}  // namespace mirevast::runtime
