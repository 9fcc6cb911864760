/*
 * Starts a POSIX thread with the requested stack size and blocks the caller until it ends; an
 * exception in the work comes back as an outcome.
 */
#include "shell/desktop/stack_thread.hpp"

#include <pthread.h>

namespace mirevast::shell {

namespace {

struct Job {
  const std::function<void()>* work;
  bool threw = false;
};

void* run_job(void* data) {
  auto& job = *static_cast<Job*>(data);
  // An exception that left a thread's start function would end the whole process, so only a flag
  // gets out.
  try {
    (*job.work)();
  } catch (...) {
    job.threw = true;
  }
  return nullptr;
}

}  // namespace

ThreadOutcome run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    return ThreadOutcome::not_created;
  }
  Job job{&work};
  pthread_t thread;
  bool created = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                 pthread_create(&thread, &attributes, run_job, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!created) {
    return ThreadOutcome::not_created;
  }
  // The thread works on `job` in this stack frame, so it must have ended before the flag is read
  // and the frame goes.
  pthread_join(thread, nullptr);
  return job.threw ? ThreadOutcome::failed : ThreadOutcome::finished;
}

}  // namespace mirevast::shell
