/*
 * Starts child programs with fork and exec and reads memory figures from /proc. spawn_child
 * prepares argument and environment arrays before the fork, become_child rewires the streams in
 * the new process, and the caller gets the pid together with the read end of the pipe, which
 * first_line can read up to a deadline. The memory functions share one parser of the status file,
 * and ResidentPeak calls it from a thread of its own until it is destroyed.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace mirevast::testing {

namespace {

// The pointers lead into the given strings, so the vector must outlive the result and stay
// unchanged. exec finds the end of the array by the null pointer.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) {
    out.push_back(t.data());
  }
  out.push_back(nullptr);
  return out;
}

// Between fork and exec only async-signal-safe calls: the parent may have other threads.
[[noreturn]] void become_child(char* const* args, char* const* envp, const int pipe_fds[2],
                               ChildStreams streams, pid_t parent) {
  // The parent may end between fork and prctl, and then no signal would ever come. Comparing
  // getppid with the pid taken before the fork catches that case.
  if (streams.end_with_parent &&
      (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)) {
    ::_exit(127);
  }
  if (streams.capture_stdout) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
  } else {
    // This process's own standard output is its report (a benchmark's JSON): what a child
    // prints goes beside its errors instead.
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  if (streams.quiet_stderr || streams.stderr_file != nullptr) {
    const char* target = streams.stderr_file != nullptr ? streams.stderr_file : "/dev/null";
    ::dup2(::open(target, O_WRONLY | O_CREAT | O_APPEND, 0600), STDERR_FILENO);
  }
  ::execvpe(args[0], args, envp);
  ::_exit(127);
}

}  // namespace

std::vector<std::string> current_environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    env.emplace_back(*e);
  }
  return env;
}

SpawnedProgram spawn_child(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, ChildStreams streams) {
  // Copies, because exec takes mutable pointers. They are made before the fork since the child
  // must not allocate.
  std::vector<std::string> argv_texts = argv;
  std::vector<std::string> env_texts = env;
  auto args = c_strings(argv_texts);
  auto envp = c_strings(env_texts);
  int pipe_fds[2] = {-1, -1};
  // Close-on-exec keeps both ends out of programs started elsewhere in this process. dup2 clears
  // the flag on the child's standard output.
  if (streams.capture_stdout && ::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    become_child(args.data(), envp.data(), pipe_fds, streams, parent);
  }
  // While this process held a write end, a reader would never see the end of the child's output.
  // Closing it here serves the failed fork too.
  if (streams.capture_stdout) {
    ::close(pipe_fds[1]);
  }
  if (pid < 0) {
    if (streams.capture_stdout) {
      ::close(pipe_fds[0]);
    }
    throw std::runtime_error("cannot start " + argv[0]);
  }
  return {pid, pipe_fds[0]};
}

namespace {

// A memory figure of /proc/<pid>/status ("VmRSS:", "VmHWM:") in KiB; 0 when it is not there.
std::size_t status_kib(const std::string& status_path, std::string_view field) {
  std::ifstream status(status_path);
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) {
      // stoul skips the blanks and stops at the unit: "VmRSS:   5120 kB" gives 5120.
      return std::stoul(line.substr(field.size()));
    }
  }
  return 0;
}

}  // namespace

std::size_t resident_kib(int pid) {
  return status_kib("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
}

std::size_t peak_resident_kib(int pid) {
  return status_kib("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
}

void reset_peak_resident(int pid) {
  // "5" resets the peak to the present resident size.
  std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

std::size_t own_peak_resident_kib() {
  return peak_resident_kib(::getpid());
}

void reset_own_peak_resident() {
  reset_peak_resident(::getpid());
}

ResidentPeak::ResidentPeak(int pid)
    : peak_(resident_kib(pid)), sampler_([this, pid] {
        while (running_) {
          std::size_t now = resident_kib(pid);
          if (now > peak_) {
            peak_ = now;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }) {}

ResidentPeak::~ResidentPeak() {
  // The flag must fall before the join, or the sampling loop would never end.
  running_ = false;
  sampler_.join();
}

std::string first_line(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  // Reads byte by byte, so that what follows the newline stays in the pipe for a later reader.
  // Time left is rounded up: 0.4 ms still waits 1 ms.
  for (char c = 0; c != '\n';) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd entry{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0 ||
        ::read(fd, &c, 1) != 1) {
      break;
    }
    if (c != '\n') {
      line += c;
    }
  }
  return line;
}

}  // namespace mirevast::testing
