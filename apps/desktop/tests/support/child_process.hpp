#pragma once
// Starting a child process with an environment of our choosing, for tests and benchmarks.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace mirevast::testing {

struct ChildStreams {
  // A pipe to read the child's standard output from; otherwise it goes to this process's
  // standard error, which keeps this process's own output (a benchmark's report) its own.
  bool capture_stdout = false;
  bool quiet_stderr = false;          // standard error goes to /dev/null
  const char* stderr_file = nullptr;  // or is appended to this file
  // Killed when the starting thread ends, however it ends: a test that dies leaves no program
  // behind, which would hold the test's output open and keep ctest waiting for it.
  bool end_with_parent = false;
};

struct SpawnedProgram {
  int pid = -1;
  int stdout_fd = -1;  // the read end of the child's standard output, when captured
};

// The "NAME=value" entries of this process.
std::vector<std::string> current_environment();

// Starts argv[0] (looked up on PATH) with exactly env; throws std::runtime_error when it cannot.
SpawnedProgram spawn_child(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, ChildStreams streams);

// The child's first line, or what came of it when the child ended or the wait ran out.
std::string first_line(int fd, std::chrono::steady_clock::time_point deadline);

// The process's resident memory (VmRSS of /proc/<pid>/status) in KiB; 0 once it is gone.
std::size_t resident_kib(int pid);

// This process's highest resident memory (VmHWM) in KiB since it started or since the last
// reset_own_peak_resident().
std::size_t own_peak_resident_kib();
void reset_own_peak_resident();
// The same for another process of this user.
std::size_t peak_resident_kib(int pid);
void reset_peak_resident(int pid);

// The highest resident memory of a process while this lives, sampled every millisecond.
class ResidentPeak {
 public:
  explicit ResidentPeak(int pid);
  ~ResidentPeak();
  ResidentPeak(const ResidentPeak&) = delete;
  ResidentPeak& operator=(const ResidentPeak&) = delete;

  std::size_t kib() const { return peak_; }

 private:
  std::atomic<bool> running_ = true;
  std::atomic<std::size_t> peak_ = 0;
  std::thread sampler_;
};

}  // namespace mirevast::testing
