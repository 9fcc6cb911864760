#include "shell/profile_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/startup_failure.hpp"
#include "base/path_inside.hpp"
#include "base/sha256.hpp"
#include "logging/logging.hpp"
#include "platform/beneath_folder.hpp"
#include "platform/file_error_text.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/identity.hpp"

namespace mirevast::shell {

namespace {

namespace fs = std::filesystem;
using InstanceClock = std::chrono::steady_clock;
using platform::OwnedFd;

constexpr std::string_view kTarget = "mirevast::shell::profile_instance";
constexpr auto kAskAgain = std::chrono::milliseconds(50);
// A holder answers at once from a thread of its own; a line that takes longer will not come.
constexpr timeval kAnswerWait{.tv_sec = 5, .tv_usec = 0};
constexpr std::size_t kLongestAnswer = 4096;
constexpr std::string_view kServe = "serve ";

struct SocketName {
  sockaddr_un address{};
  socklen_t length = 0;
};

// A leading zero byte puts the name in the abstract namespace: no file is made, none is left.
SocketName profile_socket_name(const fs::path& data_dir) {
  const fs::path folder = base::canonical_path(data_dir).value_or(data_dir);
  const std::string name = std::string(runtime::kAppIdentifier) + ".profile." +
                           base::sha256_hex(folder.string()).substr(0, 32);
  SocketName socket_name;
  socket_name.address.sun_family = AF_UNIX;
  std::memcpy(socket_name.address.sun_path + 1, name.data(), name.size());
  socket_name.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return socket_name;
}

const sockaddr* address_of(const SocketName& name) {
  return reinterpret_cast<const sockaddr*>(&name.address);
}

// Whether the other end of `socket` runs as this process's user.
bool same_user(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::geteuid();
}

std::string answer_line(const RunningProgram& program) {
  switch (program.kind) {
    case RunningProgram::Kind::serve:
      return std::string(kServe) + program.address + "\n";
    case RunningProgram::Kind::window:
      return "window\n";
    case RunningProgram::Kind::call:
      return "call\n";
    case RunningProgram::Kind::starting:
      break;
  }
  return "starting\n";
}

// Anything but the three other answers counts as a holder still starting, or one that ended.
RunningProgram read_answer(std::string_view line) {
  if (line.starts_with(kServe) && line.size() > kServe.size()) {
    return {RunningProgram::Kind::serve, std::string(line.substr(kServe.size()))};
  }
  if (line == "window") {
    return {RunningProgram::Kind::window, {}};
  }
  if (line == "call") {
    return {RunningProgram::Kind::call, {}};
  }
  return {};
}

// Said on standard error: the claim is made before the log starts.
std::string socket_failure() {
  return "Mirevast kann nicht prüfen, ob es auf diesem Profil schon läuft: " +
         platform::file_error_text(platform::last_system_error());
}

// The listening socket under the name, or none while another process holds it.
std::expected<std::optional<OwnedFd>, std::string> bind_name(const SocketName& name) {
  OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) {
    return std::unexpected(socket_failure());
  }
  if (::bind(socket.get(), address_of(name), name.length) != 0) {
    if (errno == EADDRINUSE) {
      return std::optional<OwnedFd>();
    }
    return std::unexpected(socket_failure());
  }
  if (::listen(socket.get(), 16) != 0) {
    return std::unexpected(socket_failure());
  }
  return std::optional<OwnedFd>(std::move(socket));
}

// The holder's line, up to its line feed.
std::string answer_of(int socket) {
  std::string line;
  std::array<char, 256> piece{};
  while (line.size() < kLongestAnswer) {
    const ssize_t got = ::recv(socket, piece.data(), piece.size(), 0);
    if (got <= 0) {
      return {};
    }
    line.append(piece.data(), static_cast<std::size_t>(got));
    if (const auto end = line.find('\n'); end != std::string::npos) {
      return line.substr(0, end);
    }
  }
  return {};
}

// What the holder answers; "starting" while it is not listening yet, or gone meanwhile.
std::expected<RunningProgram, std::string> ask_holder(const SocketName& name) {
  OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) {
    return std::unexpected(socket_failure());
  }
  if (::connect(socket.get(), address_of(name), name.length) != 0) {
    return RunningProgram{};
  }
  if (!same_user(socket.get())) {
    return std::unexpected(
        "Ein Programm eines anderen Benutzers hält den Namen, unter dem Mirevast auf diesem Profil "
        "erreichbar ist. Mirevast startet deshalb nicht; melde das deinem Administrator.");
  }
  ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &kAnswerWait, sizeof kAnswerWait);
  return read_answer(answer_of(socket.get()));
}

std::string no_hand_over_text(const RunningProgram& holder, std::chrono::milliseconds waited) {
  const auto waited_seconds = std::chrono::duration_cast<std::chrono::seconds>(waited).count();
  if (holder.kind == RunningProgram::Kind::call) {
    return "Auf diesem Profil läuft seit " + std::to_string(waited_seconds) +
           " Sekunden ein Aufruf von „mirevast call“. Warte, bis er endet, oder beende ihn, und "
           "starte Mirevast dann erneut.";
  }
  return "Ein anderer Start von Mirevast auf diesem Profil ist seit " +
         std::to_string(waited_seconds) +
         " Sekunden nicht fertig geworden. Beende ihn und starte Mirevast erneut.";
}

}  // namespace

ProfileClaim::ProfileClaim(int socket) : socket_(socket) {
  int stop[2] = {-1, -1};
  if (::pipe2(stop, O_CLOEXEC) != 0) {
    // The profile stays held; a second start then waits for an answer and says so.
    logging::warn(kTarget, "second starts cannot be answered", {{"error", std::strerror(errno)}});
    return;
  }
  stop_read_ = stop[0];
  stop_write_ = stop[1];
  answering_ = std::thread([this] { answer_callers(); });
}

ProfileClaim::~ProfileClaim() {
  if (answering_.joinable()) {
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(stop_write_, &stop, 1);
    answering_.join();
    ::close(stop_read_);
    ::close(stop_write_);
  }
  ::close(socket_);
}

void ProfileClaim::answer_with(std::function<RunningProgram()> answer) {
  const std::lock_guard held(answer_lock_);
  answer_ = std::move(answer);
}

RunningProgram ProfileClaim::current_answer() {
  const std::lock_guard held(answer_lock_);
  return answer_ ? answer_() : RunningProgram{};
}

void ProfileClaim::answer_callers() {
  std::array<pollfd, 2> watched{pollfd{socket_, POLLIN, 0}, pollfd{stop_read_, POLLIN, 0}};
  for (;;) {
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      logging::warn(kTarget, "second starts are no longer answered",
                    {{"error", std::strerror(errno)}});
      return;
    }
    if (watched[1].revents != 0) {
      return;
    }
    OwnedFd caller(::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC));
    if (caller.get() < 0 || !same_user(caller.get())) {
      continue;
    }
    const std::string line = answer_line(current_answer());
    ::send(caller.get(), line.data(), line.size(), MSG_NOSIGNAL);
  }
}

namespace {

// Longer than a start may hold the data folder's start lock (db/start_lock.hpp): a second start
// waits as long for the first to come up or for a call to end.
constexpr std::chrono::milliseconds kHandOverWait = std::chrono::seconds(150);

// The claim on the profile, or the program that holds it once that one is past "starting" and is
// no call; while it starts or runs a call, asked again until kHandOverWait has passed. A German
// text when neither can be had: the name held by another user's process, a holder that does not
// come up in time, a socket the system refuses.
using ClaimOutcome = std::variant<std::unique_ptr<ProfileClaim>, RunningProgram>;
std::expected<ClaimOutcome, std::string> claim_profile(const fs::path& data_dir) {
  const SocketName name = profile_socket_name(data_dir);
  const auto started = InstanceClock::now();
  for (;;) {
    auto bound = bind_name(name);
    if (!bound) {
      return std::unexpected(std::move(bound).error());
    }
    if (*bound) {
      return ClaimOutcome(std::make_unique<ProfileClaim>((*bound)->release()));
    }
    auto holder = ask_holder(name);
    if (!holder) {
      return std::unexpected(std::move(holder).error());
    }
    if (holder->kind == RunningProgram::Kind::serve ||
        holder->kind == RunningProgram::Kind::window) {
      return ClaimOutcome(std::move(*holder));
    }
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(InstanceClock::now() - started);
    if (waited >= kHandOverWait) {
      return std::unexpected(no_hand_over_text(*holder, waited));
    }
    std::this_thread::sleep_for(kAskAgain);
  }
}

int report_hand_over(const RunningProgram& holder) {
  if (holder.kind == RunningProgram::Kind::serve) {
    std::printf("%s  (Mirevast läuft auf diesem Profil schon; das ist seine Adresse)\n",
                holder.address.c_str());
  } else {
    std::printf("Mirevast läuft auf diesem Profil schon in einem Fenster; es ist jetzt vorn.\n");
  }
  std::fflush(stdout);
  return 0;
}

std::string call_refusal(const RunningProgram& holder) {
  const std::string running =
      holder.kind == RunningProgram::Kind::serve
          ? "im Browser unter " + holder.address.substr(0, holder.address.find('#'))
          : std::string("in einem Fenster");
  return "Mirevast läuft auf diesem Profil schon " + running +
         ". „mirevast call“ startet kein zweites Programm daneben: Beende das laufende und rufe "
         "dann erneut auf.";
}

}  // namespace

std::variant<std::unique_ptr<ProfileClaim>, int> claim_this_profile(BesideRunning beside) {
  auto dir = runtime::data_dir();
  if (!dir) {
    app::report_startup_failure(dir.error());
    return 1;
  }
  auto claimed = claim_profile(*dir);
  if (!claimed) {
    app::report_startup_failure(claimed.error());
    return 1;
  }
  if (auto* held = std::get_if<std::unique_ptr<ProfileClaim>>(&*claimed)) {
    return std::move(*held);
  }
  const auto& holder = std::get<RunningProgram>(*claimed);
  if (beside == BesideRunning::refuse) {
    app::report_startup_failure(call_refusal(holder));
    return 1;
  }
  return report_hand_over(holder);
}

}  // namespace mirevast::shell
