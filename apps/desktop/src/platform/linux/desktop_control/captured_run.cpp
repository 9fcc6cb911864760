// A command line run to its end with its output captured, cut off from the session
// (session_cut_off.hpp), with a temporary folder of its own (own_temporary_folder.hpp). The run
// is its own process group: at the deadline, or as soon as the program itself has ended, the
// whole group is killed, so a child left in the background can neither outlive the limit nor
// keep the pipes open. What keeps the child from starting the program (its view or its cut-off
// refused) it tells on a pipe of its own, so that no such run passes for one that ran.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "platform/linux/desktop_control/linux_desktop_control.hpp"
#include "platform/linux/desktop_control/own_temporary_folder.hpp"
#include "platform/linux/desktop_control/session_cut_off.hpp"

extern char** environ;

namespace mirevast::platform {

namespace {

constexpr int kLookIntervalMs = 25;
// A few bytes past the limit, so that the caller can cut on a character boundary.
constexpr std::size_t kCharacterSlack = 4;

struct Stream {
  int fd = -1;
  std::string bytes;
  bool cut = false;
};

// Reads what is there now; false at the end of the stream.
bool drain(Stream& stream, std::size_t keep) {
  std::array<char, 8192> buffer{};
  for (;;) {
    const ssize_t got = ::read(stream.fd, buffer.data(), buffer.size());
    if (got > 0) {
      const std::size_t room = keep > stream.bytes.size() ? keep - stream.bytes.size() : 0;
      const std::size_t taken = std::min(room, static_cast<std::size_t>(got));
      stream.bytes.append(buffer.data(), taken);
      stream.cut = stream.cut || taken < static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    return got < 0 && errno == EAGAIN;
  }
}

void close_stream(Stream& stream) {
  if (stream.fd >= 0) {
    ::close(stream.fd);
    stream.fd = -1;
  }
}

int exit_code_of(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Spawned {
  pid_t pid = -1;
  Stream output;
  Stream errors;
};

// Every descriptor above the standard three but those kept, which must be in ascending order.
void close_all_but(int lower_kept, int upper_kept) {
  const unsigned kept[] = {static_cast<unsigned>(lower_kept), static_cast<unsigned>(upper_kept)};
  unsigned from = 3;
  for (const unsigned fd : kept) {
    if (fd > from && ::syscall(SYS_close_range, from, fd - 1, 0U) != 0) {
      for (unsigned each = from; each < fd; ++each) {
        ::close(static_cast<int>(each));
      }
    }
    from = std::max(from, fd + 1);
  }
  if (::syscall(SYS_close_range, from, ~0U, 0U) != 0) {
    for (unsigned fd = from; fd < 4096; ++fd) {
      ::close(static_cast<int>(fd));
    }
  }
}

// In the forked child: system calls only, since the parent's other threads may hold any lock.
// What failed before the program could start is told on `status` (closed at the exec).
[[noreturn]] void run_child(const std::vector<char*>& args, const std::vector<char*>& environment,
                            const SessionCutOff& cut_off, int out, int err, int status) {
  ::setpgid(0, 0);
  const int nothing = ::open("/dev/null", O_RDONLY);
  if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
      ::dup2(err, STDERR_FILENO) < 0) {
    ::_exit(126);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // The ruleset and the status are still needed; every other descriptor of the program's goes
  // before anything else is done.
  close_all_but(std::min(cut_off.ruleset, status), std::max(cut_off.ruleset, status));
  if (const auto failed = enter_session_cut_off(cut_off)) {
    const char told = static_cast<char>(*failed);
    [[maybe_unused]] const ssize_t ignored = ::write(status, &told, 1);
    ::_exit(126);
  }
  ::execve(args[0], args.data(), environment.data());
  ::_exit(127);
}

ConfinedRunError not_started(int error) {
  return ConfinedRunError{.kind = ConfinedRunError::Kind::not_started,
                          .detail = std::strerror(error)};
}

void close_all(std::initializer_list<int> fds) {
  for (const int fd : fds) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
}

// What the child told before its exec; none once it started the program.
std::optional<ConfinedRunError> child_failure(int status, int deadline_ms) {
  pollfd ready{status, POLLIN, 0};
  char told = 0;
  const bool answered = ::poll(&ready, 1, deadline_ms) == 1;
  ssize_t got = -1;
  while (answered && (got = ::read(status, &told, 1)) < 0 && errno == EINTR) {
  }
  if (!answered || got < 0) {
    return ConfinedRunError{.kind = ConfinedRunError::Kind::not_started,
                            .detail = "the run did not start in time"};
  }
  if (got == 0) {
    return std::nullopt;
  }
  const auto kind = static_cast<ConfinedRunError::Kind>(told);
  return ConfinedRunError{.kind = kind,
                          .detail = kind == ConfinedRunError::Kind::unshown
                                        ? "the kernel refused the run a view of its own"
                                        : "the kernel refused the run its cut-off"};
}

std::expected<Spawned, ConfinedRunError> spawn_captured(const std::vector<std::string>& argv,
                                                        const FileReach& reach,
                                                        const OwnTemporaryFolder& temporary,
                                                        int deadline_ms) {
  FileReach held = reach;
  held.writable.push_back(temporary.path());
  auto cut_off = prepare_session_cut_off(environ, held, temporary.path());
  if (!cut_off) {
    return std::unexpected(std::move(cut_off.error()));
  }
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  int status[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 ||
      ::pipe2(status, O_CLOEXEC) != 0) {
    const int failed = errno;
    close_all({out[0], out[1], err[0], err[1], status[0], status[1]});
    return std::unexpected(not_started(failed));
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  std::vector<char*> environment;
  for (const std::string& variable : cut_off->environment) {
    environment.push_back(const_cast<char*>(variable.c_str()));
  }
  environment.push_back(nullptr);
  Spawned spawned;
  spawned.pid = ::fork();
  if (spawned.pid == 0) {
    run_child(args, environment, *cut_off, out[1], err[1], status[1]);
  }
  const int failed = spawned.pid < 0 ? errno : 0;
  close_all({out[1], err[1], status[1]});
  if (failed != 0) {
    close_all({out[0], err[0], status[0]});
    return std::unexpected(not_started(failed));
  }
  // Also here, so that the group exists before the deadline may kill it.
  ::setpgid(spawned.pid, spawned.pid);
  const auto refused = child_failure(status[0], deadline_ms);
  ::close(status[0]);
  if (refused) {
    ::kill(-spawned.pid, SIGKILL);
    while (::waitpid(spawned.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    close_all({out[0], err[0]});
    return std::unexpected(*refused);
  }
  spawned.output.fd = out[0];
  spawned.errors.fd = err[0];
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  ::fcntl(err[0], F_SETFL, O_NONBLOCK);
  return spawned;
}

void wait_for_data(Stream& a, Stream& b) {
  std::array<pollfd, 2> fds{pollfd{a.fd, POLLIN, 0}, pollfd{b.fd, POLLIN, 0}};
  ::poll(fds.data(), fds.size(), kLookIntervalMs);
}

}  // namespace

std::expected<CapturedRun, ConfinedRunError> LinuxDesktopControl::run_confined(
    const std::vector<std::string>& argv, const FileReach& reach, int deadline_ms,
    std::size_t limit_bytes) {
  auto temporary = OwnTemporaryFolder::make(reach.shown);
  if (!temporary) {
    return std::unexpected(ConfinedRunError{.kind = ConfinedRunError::Kind::not_started,
                                            .detail = std::move(temporary.error())});
  }
  auto spawned = spawn_captured(argv, reach, *temporary, deadline_ms);
  if (!spawned) {
    return std::unexpected(spawned.error());
  }
  const std::size_t keep = limit_bytes + kCharacterSlack;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline_ms);
  CapturedRun run;
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(spawned->pid, &status, WNOHANG);
    if (ended < 0 && errno != EINTR) {
      const int failed = errno;
      ::kill(-spawned->pid, SIGKILL);
      close_stream(spawned->output);
      close_stream(spawned->errors);
      return std::unexpected(not_started(failed));
    }
    if (ended == spawned->pid) {
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(-spawned->pid, SIGKILL);
      while (::waitpid(spawned->pid, &status, 0) < 0 && errno == EINTR) {
      }
      run.timed_out = true;
      break;
    }
    wait_for_data(spawned->output, spawned->errors);
    drain(spawned->output, keep);
    drain(spawned->errors, keep);
  }
  ::kill(-spawned->pid, SIGKILL);  // what it left running in the background
  drain(spawned->output, keep);
  drain(spawned->errors, keep);
  close_stream(spawned->output);
  close_stream(spawned->errors);
  run.exit_code = exit_code_of(status);
  run.output = std::move(spawned->output.bytes);
  run.errors = std::move(spawned->errors.bytes);
  run.output_cut = spawned->output.cut;
  run.errors_cut = spawned->errors.cut;
  return run;
}

}  // namespace mirevast::platform
