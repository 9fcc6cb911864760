#pragma once
// The asynchronous runtime: one pool for command tasks, background loops and start-up jobs,
// and a separate pool for blocking work (database, files, audio), so no task blocks the other.

#include <cstddef>
#include <functional>
#include <future>
#include <type_traits>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace mirevast::runtime {

class TaskPool {
 public:
  TaskPool(std::size_t task_threads, std::size_t blocking_threads)
      : tasks_(task_threads), blocking_(blocking_threads) {}
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool() { join(); }

  void spawn(std::function<void()> task) { asio::post(tasks_, std::move(task)); }
  void spawn_blocking(std::function<void()> work) { asio::post(blocking_, std::move(work)); }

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

  asio::thread_pool& executor() { return tasks_; }

  // Abandons queued work and waits for the running tasks; used when a headless call is done.
  void stop() {
    tasks_.stop();
    blocking_.stop();
    join();
  }

  void join() {
    tasks_.join();
    blocking_.join();
  }

 private:
  template <typename Fn>
  static auto post_and_wait(asio::thread_pool& pool, Fn fn) -> std::invoke_result_t<Fn> {
    std::packaged_task<std::invoke_result_t<Fn>()> job(std::move(fn));
    auto result = job.get_future();
    asio::post(pool, [&job] { job(); });
    return result.get();
  }

  asio::thread_pool tasks_;
  asio::thread_pool blocking_;
};

}  // namespace mirevast::runtime
