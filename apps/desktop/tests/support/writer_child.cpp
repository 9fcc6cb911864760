/*
 * Starts this same test binary as a child, waits for its one-byte report and kills it in the
 * middle of its work. The two processes share a pipe: the child writes to a fixed descriptor, the
 * parent polls the other end. A WriterChild is good for one kill_while_writing() call, which
 * closes the pipe end and reaps the process.
 */
#include "support/writer_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace mirevast::testing {

namespace {

// The descriptor on which the writer reports.
constexpr int kReadyFd = 3;

bool wait_until_writing(const WriterChild& writer) {
  pollfd ready{writer.ready, POLLIN, 0};
  char byte = 0;
  // A child that ends before it reports also wakes the poll, but then the read gets 0 bytes and
  // the answer is false.
  const bool started = poll(&ready, 1, 30'000) == 1 && read(writer.ready, &byte, 1) == 1;
  close(writer.ready);
  return started;
}

}  // namespace

WriterChild spawn_writer_child(std::string_view writer_test,
                               const std::vector<std::pair<std::string, std::string>>& variables) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    return {};
  }
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    environment.emplace_back(*entry);
  }
  for (const auto& [name, value] : variables) {
    environment.push_back(name + "=" + value);
  }
  // Filled only after the environment is complete: the pointers lead into its strings, and a
  // growing vector would move them.
  std::vector<char*> envp;
  for (auto& variable : environment) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + std::string(writer_test);
  char* argv[] = {program.data(), filter.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The read end may itself be the descriptor the writer is to use: close it first.
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], kReadyFd);
  pid_t pid = -1;
  posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the write end closed, the child's exit closes the pipe and ends the
  // parent's wait early.
  close(pipe_ends[1]);
  return {pid, pipe_ends[0]};
}

bool kill_while_writing(const WriterChild& writer, std::chrono::milliseconds delay) {
  const bool writing = wait_until_writing(writer);
  if (writing) {
    std::this_thread::sleep_for(delay);
  }
  // Killed and reaped even if it never reported, so no child is left behind.
  kill(writer.pid, SIGKILL);
  waitpid(writer.pid, nullptr, 0);
  return writing;
}

void report_writing() {
  const char ready = 'r';
  (void)!write(kReadyFd, &ready, 1);
}

}  // namespace mirevast::testing
