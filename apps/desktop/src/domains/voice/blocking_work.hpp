#pragma once
// Blocking voice work (recognition, synthesis, helper start-ups, the wait for playback) on the
// blocking pool, waited for by the caller, so that it never holds a worker of the task pool.
// Work that could not run (the pool was stopped) or threw gives what `failed` makes of the text.

#include <exception>
#include <future>
#include <memory>
#include <string>
#include <type_traits>

#include "runtime/app_state.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::voice {

template <typename Work, typename Failed>
auto wait_on_blocking_pool(runtime::AppState& state, Work work, Failed failed)
    -> std::invoke_result_t<Work&> {
  using Result = std::invoke_result_t<Work&>;
  auto run = [work = std::move(work), failed]() mutable -> Result {
    try {
      return work();
    } catch (const std::exception& e) {
      return failed(std::string(e.what()));
    }
  };
  if (state.tasks == nullptr) {
    return run();
  }
  // Owned by the task: a pool that drops it unrun breaks the promise instead of leaving the
  // caller waiting.
  auto promise = std::make_shared<std::promise<Result>>();
  std::future<Result> result = promise->get_future();
  state.tasks->spawn_blocking([promise, run = std::move(run)]() mutable {
    if constexpr (std::is_void_v<Result>) {
      run();
      promise->set_value();
    } else {
      promise->set_value(run());
    }
  });
  try {
    return result.get();
  } catch (const std::future_error&) {
    return failed(std::string("the task did not run"));
  }
}

}  // namespace mirevast::voice
