#pragma once
// Runs one piece of work on a thread of its own with a stack of a given size, and waits for it.
// The main thread's stack size is the system's choice; this one is ours.

#include <cstddef>
#include <functional>

namespace mirevast::shell {

enum class ThreadOutcome {
  finished,
  not_created,  // the system refused the thread (or its stack)
  failed,       // the work threw
};

ThreadOutcome run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace mirevast::shell
