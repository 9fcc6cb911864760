#include "runtime/worker_lane.hpp"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace mirevast::runtime {

struct WorkerLane::State {
  using Guard = asio::executor_work_guard<asio::io_context::executor_type>;

  State(std::size_t most, std::chrono::milliseconds limit)
      : max_workers(std::max<std::size_t>(most, 1)), idle_limit(limit) {}

  void run_worker();
  // Threads that have returned, for joining outside the lock.
  std::vector<std::thread> take_ended();

  asio::io_context context;
  // Keeps idle workers waiting; released by join() so they end once the queue is empty.
  std::optional<Guard> guard{asio::make_work_guard(context)};
  const std::size_t max_workers;
  const std::chrono::milliseconds idle_limit;

  std::mutex mutex;
  std::size_t queued = 0;  // posted, not yet started
  std::size_t idle = 0;    // workers waiting for work
  std::size_t live = 0;    // workers that have not ended
  bool stopped = false;
  std::vector<std::thread> threads;
  std::vector<std::thread::id> ended;  // returned, still to be joined
};

void WorkerLane::State::run_worker() {
  {
    std::lock_guard lock(mutex);
    ++idle;
  }
  for (;;) {
    // A piece of work takes its worker off the idle count and puts it back, on this thread.
    if (context.run_one_for(idle_limit) > 0) {
      continue;
    }
    std::lock_guard lock(mutex);
    if (stopped || context.stopped() || queued == 0) {
      --idle;
      --live;
      ended.push_back(std::this_thread::get_id());
      return;
    }
  }
}

std::vector<std::thread> WorkerLane::State::take_ended() {
  std::vector<std::thread> finished;
  for (const auto id : ended) {
    auto it = std::ranges::find_if(threads, [id](const auto& t) { return t.get_id() == id; });
    if (it != threads.end()) {
      finished.push_back(std::move(*it));
      threads.erase(it);
    }
  }
  ended.clear();
  return finished;
}

namespace {

void join_all(std::vector<std::thread>& threads) {
  for (auto& thread : threads) {
    thread.join();
  }
}

}  // namespace

WorkerLane::WorkerLane(std::size_t max_workers, std::chrono::milliseconds idle_limit)
    : state_(std::make_unique<State>(max_workers, idle_limit)) {}

WorkerLane::~WorkerLane() {
  join();
}

void WorkerLane::post(std::function<void()> work) {
  State& state = *state_;
  std::vector<std::thread> finished;
  {
    std::lock_guard lock(state.mutex);
    if (state.stopped) {
      return;
    }
    finished = state.take_ended();
    ++state.queued;
    if (state.queued > state.idle && state.live < state.max_workers) {
      ++state.live;
      state.threads.emplace_back([&state] { state.run_worker(); });
    }
  }
  asio::post(state.context, [&state, work = std::move(work)] {
    {
      std::lock_guard lock(state.mutex);
      --state.queued;
      --state.idle;
    }
    work();
    std::lock_guard lock(state.mutex);
    ++state.idle;
  });
  join_all(finished);
}

void WorkerLane::stop() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
  }
  state_->context.stop();
  join();
}

void WorkerLane::join() {
  State& state = *state_;
  {
    std::lock_guard lock(state.mutex);
    state.guard.reset();
  }
  // Work that runs meanwhile may start workers of its own; they are joined on the next round.
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(state.mutex);
      threads = std::move(state.threads);
      state.threads.clear();
      state.ended.clear();
    }
    if (threads.empty()) {
      return;
    }
    join_all(threads);
  }
}

std::size_t WorkerLane::workers() const {
  std::lock_guard lock(state_->mutex);
  return state_->live;
}

bool WorkerLane::stopped() const {
  std::lock_guard lock(state_->mutex);
  return state_->stopped;
}

}  // namespace mirevast::runtime
