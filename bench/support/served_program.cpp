/*
 * Starts child processes for a benchmark and learns through a pipe when one is ready and how to
 * reach it. start_serve and start_display give the child the write end, close their own copy and
 * read one line, while start_window returns right after the spawn. A failed pipe or spawn, or an
 * unusable line, aborts. The caller owns the pid and ends the process with stop_program.
 */
#include "support/served_program.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <random>
#include <regex>
#include <vector>

extern char** environ;

namespace mirevast::bench {

namespace {

std::vector<std::string> current_environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    env.emplace_back(*e);
  }
  return env;
}

std::vector<std::string> profile_environment(const std::filesystem::path& profile) {
  std::vector<std::string> env = current_environment();
  env.push_back("HOME=" + profile.string());
  env.push_back("XDG_DATA_HOME=" + (profile / "data").string());
  env.push_back("XDG_STATE_HOME=" + (profile / "state").string());
  env.push_back("XDG_CONFIG_HOME=" + (profile / "config").string());
  return env;
}

// Standard output goes to out_fd when it is not -1; standard error is dropped.
pid_t spawn(std::vector<std::string> args, std::vector<std::string> env, int out_fd) {
  // The pointers lead into the strings of args and env, so neither vector may change before the
  // spawn returns.
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out_fd != -1) {
    posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::string read_line(int fd) {
  std::string line;
  // Reads byte by byte, so nothing after the newline is consumed; end of file or an error also
  // ends the line, which may then be empty.
  for (char c; read(fd, &c, 1) == 1 && c != '\n';) {
    line += c;
  }
  return line;
}

}  // namespace

Served start_serve(const std::filesystem::path& profile) {
  int fds[2];
  if (pipe(fds) != 0) {
    std::abort();
  }
  pid_t pid =
      spawn({MIREVAST_BINARY, "--serve", "--port", "0"}, profile_environment(profile), fds[1]);
  // While this copy stayed open, a child that died before printing would leave the read waiting
  // without an end of file.
  close(fds[1]);
  std::string line = read_line(fds[0]);
  close(fds[0]);
  std::smatch m;
  // The whole line must match; one ending in :4711/#token=ab12 gives port 4711 and token ab12.
  if (!std::regex_match(line, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/#token=(\w+))"))) {
    std::abort();
  }
  return {pid, std::stoi(m[1]), m[2]};
}

pid_t start_window(const std::filesystem::path& profile, const std::string& display) {
  auto env = profile_environment(profile);
  env.push_back("DISPLAY=" + display);
  // An instance name of its own, so a running program of the user is not the one measured.
  std::random_device seed;
  env.push_back("MIREVAST_CREDENTIAL_SCOPE=bench" + std::to_string(seed() % 1000000u));
  return spawn({MIREVAST_BINARY}, env, -1);
}

void stop_program(pid_t pid) {
  // The pid must be a child of this process: kill takes -1, the default of Served::pid, as every
  // process it may signal.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

std::pair<pid_t, std::string> start_display() {
  int fds[2];
  if (pipe(fds) != 0) {
    std::abort();
  }
  // Xvfb writes its display number to the descriptor named here, which it inherits under the same
  // number, so standard output needs no redirection.
  pid_t pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1400x1000x24",
                     "-nolisten", "tcp"},
                    current_environment(), -1);
  close(fds[1]);
  std::string number = read_line(fds[0]);
  close(fds[0]);
  if (number.empty()) {
    std::abort();
  }
  return {pid, ":" + number};
}

}  // namespace mirevast::bench
