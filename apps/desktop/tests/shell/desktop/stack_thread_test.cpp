/*
 * Checks that work given to run_on_thread_with_stack gets the stack it asks for, measured from
 * inside its own thread, and that each way the run can end has its own outcome.
 */
#include <pthread.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/desktop/stack_thread.hpp"

namespace mirevast::shell {
namespace {

// Asks for the running thread's actual attributes, through a GNU extension; the filled object must
// be destroyed again.
std::size_t own_stack_size() {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
}

TEST(StackThread, RunsTheWorkOnAStackOfTheAskedSize) {
  constexpr std::size_t kEightMiB = 8 * 1024 * 1024;
  std::size_t seen = 0;
  EXPECT_EQ(run_on_thread_with_stack(kEightMiB, [&] { seen = own_stack_size(); }),
            ThreadOutcome::finished);
  // At least, not exactly: the system may round a stack up.
  EXPECT_GE(seen, kEightMiB);
}

TEST(StackThread, ReportsWorkThatThrowsAndAStackTheSystemRefuses) {
  // 1 MiB is plenty, so only the exception can cause this outcome; one that left the thread's
  // function would end the whole process.
  EXPECT_EQ(run_on_thread_with_stack(1 << 20, [] { throw std::runtime_error("broken"); }),
            ThreadOutcome::failed);
  // Below the system's minimum stack the thread is never created, and the work never runs.
  bool ran = false;
  EXPECT_EQ(run_on_thread_with_stack(16, [&] { ran = true; }), ThreadOutcome::not_created);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace mirevast::shell
