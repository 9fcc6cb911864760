/*
 * Starts a helper with three pipes, writes to it and collects its exit. The caller owns the pid
 * and the three descriptors it receives: it must close the descriptors and reap the process,
 * either by waiting a while or by killing it.
 */
#include "platform/linux/helper_child.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "base/write_all.hpp"

extern char** environ;

namespace mirevast::platform {

// Negative entries are skipped, so pipes that were never opened can be passed along after a
// partial failure.
void close_all(std::initializer_list<int> fds) {
  for (const int fd : fds) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
}

std::expected<HelperChild, VoiceError> start_helper_child(const std::vector<std::string>& argv) {
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int errors[2] = {-1, -1};
  // Close-on-exec keeps these ends out of other children, where a stray copy would hold back
  // end-of-file. The dup2 copies on 0 to 2 lose the flag and survive.
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 ||
      ::pipe2(errors, O_CLOEXEC) != 0) {
    // The error text is taken first, since closing may change errno.
    VoiceError failure = helper_failure(std::strerror(errno));
    close_all({input[0], input[1], output[0], output[1], errors[0], errors[1]});
    return std::unexpected(std::move(failure));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends, or reading the output would never reach end-of-file.
  close_all({input[0], output[1], errors[1]});
  if (spawned != 0) {
    close_all({input[1], output[0], errors[0]});
    return std::unexpected(helper_failure(std::strerror(spawned)));
  }
  return HelperChild{pid, input[1], output[0], errors[0]};
}

void kill_and_reap(pid_t pid) {
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool reap_within(pid_t pid, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
    // A failure other than EINTR means there is no such child left to wait for, which counts as
    // ended.
    if (done == pid || (done < 0 && errno != EINTR)) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::expected<void, VoiceError> write_all(int fd, std::string_view bytes) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t before;
  // Blocked for this thread only, SIGPIPE stays pending and must be consumed before the old mask
  // returns, or it would be delivered then.
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  auto written = base::write_all(fd, bytes);
  if (!written && written.error() == std::errc::broken_pipe) {
    const timespec now{0, 0};
    sigtimedwait(&pipe_signal, nullptr, &now);  // the signal this write raised
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!written) {
    return std::unexpected(helper_failure(written.error().message()));
  }
  return {};
}

}  // namespace mirevast::platform
