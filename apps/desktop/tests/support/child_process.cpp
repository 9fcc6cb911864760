#include "support/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace mirevast::testing {

namespace {

std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) {
    out.push_back(t.data());
  }
  out.push_back(nullptr);
  return out;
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
  std::vector<std::string> argv_texts = argv;
  std::vector<std::string> env_texts = env;
  auto args = c_strings(argv_texts);
  auto envp = c_strings(env_texts);
  int pipe_fds[2] = {-1, -1};
  if (streams.capture_stdout && pipe(pipe_fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.capture_stdout) {
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  }
  if (streams.quiet_stderr) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (streams.capture_stdout) {
    close(pipe_fds[1]);
  }
  if (rc != 0) {
    if (streams.capture_stdout) {
      close(pipe_fds[0]);
    }
    throw std::runtime_error("cannot start " + argv[0]);
  }
  return {pid, pipe_fds[0]};
}

std::size_t resident_kib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) {
      return std::stoul(line.substr(6));
    }
  }
  return 0;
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
  running_ = false;
  sampler_.join();
}

}  // namespace mirevast::testing
