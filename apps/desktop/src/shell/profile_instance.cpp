#include "shell/profile_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/replace_file.hpp"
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
constexpr auto kAnswerWait = std::chrono::seconds(5);
constexpr std::size_t kLongestAnswer = 4096;
constexpr std::string_view kServe = "serve ";
constexpr std::string_view kStarting = "starting ";
// Beside the lock, in the data folder: "<pid> <pid namespace> <network namespace>".
constexpr std::string_view kHolderRecordName = "kelmaro.running";
constexpr std::string_view kWaitVariable = "MIREVAST_HAND_OVER_WAIT_S";

struct SocketName {
  sockaddr_un address{};
  socklen_t length = 0;
};

// A leading zero byte puts the name in the abstract namespace: no file is made, none is left.
SocketName profile_socket_name(const fs::path& data_dir) {
  const std::string name =
      std::string(runtime::kAppIdentifier) + ".profile." + runtime::profile_hash(data_dir);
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

// This process's namespace of the kind ("net", "pid"), by the inode that names it; 0 when the
// system does not tell.
std::uint64_t own_namespace(std::string_view kind) {
  struct stat info {};
  const std::string path = "/proc/self/ns/" + std::string(kind);
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

// Who holds the profile's lock, as the holder wrote it down.
struct HolderRecord {
  long pid = 0;
  std::uint64_t pid_namespace = 0;
  std::uint64_t network_namespace = 0;

  bool pid_is_ours() const { return pid_namespace == 0 || pid_namespace == own_namespace("pid"); }
  bool in_another_network() const {
    const std::uint64_t ours = own_namespace("net");
    return ours != 0 && network_namespace != 0 && network_namespace != ours;
  }
};

fs::path record_path(const fs::path& data_dir) {
  return data_dir / kHolderRecordName;
}

// Written once the lock is held; a record that cannot be written only leaves the holder unnamed.
void write_record(const fs::path& data_dir) {
  const std::string line = std::to_string(::getpid()) + " " + std::to_string(own_namespace("pid")) +
                           " " + std::to_string(own_namespace("net")) + "\n";
  [[maybe_unused]] auto written = base::replace_file(
      record_path(data_dir), {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
}

// None while it is not written yet, or is left by a holder that was killed.
std::optional<HolderRecord> read_record(const fs::path& data_dir) {
  std::ifstream in(record_path(data_dir));
  HolderRecord record;
  if (!(in >> record.pid >> record.pid_namespace >> record.network_namespace) || record.pid <= 0) {
    return std::nullopt;
  }
  return record;
}

// The holder's process id where this start's ids name the same processes.
std::optional<long> our_pid_of(const std::optional<HolderRecord>& record) {
  return record && record->pid_is_ours() ? std::optional(record->pid) : std::nullopt;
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
  return program.doing.empty() ? "starting\n" : std::string(kStarting) + program.doing + "\n";
}

// Anything but the three other answers counts as a holder still starting.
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
  if (line.starts_with(kStarting)) {
    return {RunningProgram::Kind::starting, {}, std::string(line.substr(kStarting.size()))};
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

// The holder's line, up to its line feed; none when it does not come before `until`.
std::optional<std::string> answer_of(int socket, InstanceClock::time_point until) {
  std::string line;
  std::array<char, 256> piece{};
  while (line.size() < kLongestAnswer) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - InstanceClock::now());
    pollfd watched{socket, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) == 0) {
      return std::nullopt;
    }
    const ssize_t got = ::recv(socket, piece.data(), piece.size(), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      continue;
    }
    if (got <= 0) {
      return std::nullopt;
    }
    line.append(piece.data(), static_cast<std::size_t>(got));
    if (const auto end = line.find('\n'); end != std::string::npos) {
      return line.substr(0, end);
    }
  }
  return std::nullopt;
}

// What the holder answers before `until`; none when it does not: a program that is stopped or
// hangs, one whose queue of waiting starts is full (the connection is not waited for), one that
// ended meanwhile.
std::expected<std::optional<RunningProgram>, std::string> ask_holder(
    const SocketName& name, InstanceClock::time_point until) {
  OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.get() < 0) {
    return std::unexpected(socket_failure());
  }
  if (::connect(socket.get(), address_of(name), name.length) != 0) {
    return std::optional<RunningProgram>();
  }
  if (!same_user(socket.get())) {
    return std::unexpected(
        "Ein Programm eines anderen Benutzers hält den Namen, unter dem Mirevast auf diesem Profil "
        "erreichbar ist. Mirevast startet deshalb nicht; melde das deinem Administrator.");
  }
  const auto line = answer_of(socket.get(), until);
  return line ? std::optional(read_answer(*line)) : std::nullopt;
}

std::string seconds_text(std::chrono::milliseconds waited) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
}

std::string process_text(std::optional<long> pid) {
  return pid ? " (Prozess " + std::to_string(*pid) + ")" : std::string();
}

// What the start saw of the holder when its wait ended.
enum class LastSeen { nothing, starting, call, unanswered };

std::string no_hand_over_text(LastSeen seen, const std::optional<HolderRecord>& holder,
                              std::chrono::milliseconds waited) {
  switch (seen) {
    case LastSeen::call:
      return "Auf diesem Profil läuft seit " + seconds_text(waited) +
             " Sekunden ein Aufruf von „mirevast call“" + process_text(our_pid_of(holder)) +
             ". Warte, bis er endet, oder beende ihn, und starte Mirevast dann erneut.";
    case LastSeen::unanswered:
      return unanswered_text(our_pid_of(holder), waited);
    case LastSeen::nothing:
    case LastSeen::starting:
      break;
  }
  return "Ein anderer Start von Mirevast auf diesem Profil" + process_text(our_pid_of(holder)) +
         " ist seit " + seconds_text(waited) +
         " Sekunden nicht fertig geworden. Beende ihn und starte Mirevast erneut.";
}

// Said once on standard error, where a served page's address on standard output stays the first
// line: the holder is on its way up with long work, which this start waits for.
void tell_waiting_for(const RunningProgram& holder) {
  std::fprintf(stderr,
               "Mirevast startet auf diesem Profil schon und ist noch nicht fertig: %s Dieser "
               "Start wartet darauf.\n",
               holder.doing.c_str());
  std::fflush(stderr);
}

// A holder this start cannot reach: its socket is in a network namespace of its own.
std::string elsewhere_text(const HolderRecord& holder) {
  const std::string process = holder.pid_is_ours() ? "Prozess " + std::to_string(holder.pid)
                                                   : "dort Prozess " + std::to_string(holder.pid);
  return "Mirevast läuft auf diesem Profil schon (" + process +
         "), aber in einer anderen Umgebung dieses Benutzers, etwa einem Container oder einer "
         "abgeschirmten Sitzung, die dieser Start nicht erreicht. Ein zweites Programm auf "
         "derselben Datenbank startet nicht: Benutze das laufende dort oder beende es, und "
         "starte Mirevast dann erneut.";
}

}  // namespace

ProfileClaim::ProfileClaim(std::filesystem::path data_dir, base::FileLock lock, int socket)
    : data_dir_(std::move(data_dir)), lock_(std::move(lock)), socket_(socket) {
  write_record(data_dir_);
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
  // The record and the socket go before the lock: a start that then finds the name free and the
  // lock held waits for the lock instead of taking this program for one it cannot reach.
  std::error_code ec;
  fs::remove(record_path(data_dir_), ec);
  ::close(socket_);
}

void ProfileClaim::answer_with(std::function<RunningProgram()> answer) {
  const std::lock_guard held(answer_lock_);
  answer_ = std::move(answer);
}

void ProfileClaim::answer_starting(std::string doing) {
  answer_with([doing = std::move(doing)] {
    return RunningProgram{RunningProgram::Kind::starting, {}, doing};
  });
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

std::chrono::milliseconds hand_over_wait() {
  // Longer than a start may hold the data folder's start lock (db/start_lock.hpp): a second
  // start waits as long for the first to come up or for a call to end.
  constexpr std::chrono::seconds kLongest(150);
  const char* value = std::getenv(std::string(kWaitVariable).c_str());
  const std::string_view text = value == nullptr ? std::string_view() : std::string_view(value);
  int seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || seconds < 1 ||
      seconds > kLongest.count()) {
    return kLongest;
  }
  return std::chrono::seconds(seconds);
}

std::string unanswered_text(std::optional<long> pid, std::chrono::milliseconds waited) {
  return "Mirevast läuft auf diesem Profil schon" + process_text(pid) + ", antwortet aber seit " +
         seconds_text(waited) +
         " Sekunden nicht: Es hängt oder ist angehalten. Beende es, etwa in der "
         "Systemüberwachung, und starte Mirevast dann erneut.";
}

namespace {

using ClaimOutcome = std::variant<std::unique_ptr<ProfileClaim>, RunningProgram>;

// The claim with the socket this start bound: the lock too, when no other process holds it.
std::expected<std::optional<std::unique_ptr<ProfileClaim>>, std::string> lock_profile(
    const fs::path& data_dir, OwnedFd socket) {
  auto lock = base::FileLock::try_take(data_dir, base::FileLock::Mode::exclusive);
  if (!lock) {
    return std::unexpected("Mirevast kann nicht prüfen, ob es auf diesem Profil schon läuft: " +
                           platform::file_error_text(lock.error()));
  }
  if (!*lock) {
    return std::optional<std::unique_ptr<ProfileClaim>>();
  }
  return std::optional(
      std::make_unique<ProfileClaim>(data_dir, std::move(**lock), socket.release()));
}

// The claim on the profile, or the program that holds it once that one is past "starting" and is
// no call; while it starts, runs a call or does not answer, asked again until the wait has
// passed. A German text when neither can be had: the name held by another user's process, a
// holder in another network namespace, one that does not come up or answer in time, a folder,
// lock or socket the system refuses.
std::expected<ClaimOutcome, std::string> claim_profile(const fs::path& data_dir) {
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec) {
    return std::unexpected("Der Datenordner " + data_dir.string() +
                           " lässt sich nicht anlegen: " + platform::file_error_text(ec) + ".");
  }
  const SocketName name = profile_socket_name(data_dir);
  const auto wait = hand_over_wait();
  const auto started = InstanceClock::now();
  LastSeen seen = LastSeen::nothing;
  bool told_doing = false;
  for (;;) {
    auto bound = bind_name(name);
    if (!bound) {
      return std::unexpected(std::move(bound).error());
    }
    if (*bound) {
      auto claimed = lock_profile(data_dir, std::move(**bound));
      if (!claimed) {
        return std::unexpected(std::move(claimed).error());
      }
      if (*claimed) {
        return ClaimOutcome(std::move(**claimed));
      }
      // Free here, held there: a holder in another network namespace, or one that is ending.
      if (const auto holder = read_record(data_dir); holder && holder->in_another_network()) {
        return std::unexpected(elsewhere_text(*holder));
      }
    } else {
      const auto until = std::min(InstanceClock::now() + kAnswerWait, started + wait);
      auto holder = ask_holder(name, until);
      if (!holder) {
        return std::unexpected(std::move(holder).error());
      }
      if (*holder && ((*holder)->kind == RunningProgram::Kind::serve ||
                      (*holder)->kind == RunningProgram::Kind::window)) {
        return ClaimOutcome(std::move(**holder));
      }
      seen = !*holder                                        ? LastSeen::unanswered
             : (*holder)->kind == RunningProgram::Kind::call ? LastSeen::call
                                                             : LastSeen::starting;
      if (*holder && !(*holder)->doing.empty() && !told_doing) {
        told_doing = true;
        tell_waiting_for(**holder);
      }
    }
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(InstanceClock::now() - started);
    if (waited >= wait) {
      return std::unexpected(no_hand_over_text(seen, read_record(data_dir), waited));
    }
    std::this_thread::sleep_for(kAskAgain);
  }
}

void report_hand_over(const RunningProgram& holder) {
  if (holder.kind == RunningProgram::Kind::serve) {
    std::printf("%s  (Mirevast läuft auf diesem Profil schon; das ist seine Adresse)\n",
                holder.address.c_str());
  } else {
    std::printf("Mirevast läuft auf diesem Profil schon in einem Fenster; es ist jetzt vorn.\n");
  }
  std::fflush(stdout);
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

ProfileOutcome claim_profile_of_start(BesideRunning beside) {
  auto dir = runtime::data_dir();
  if (!dir) {
    return app::StartupFailure(std::move(dir).error());
  }
  auto claimed = claim_profile(*dir);
  if (!claimed) {
    return app::StartupFailure(std::move(claimed).error());
  }
  if (auto* held = std::get_if<std::unique_ptr<ProfileClaim>>(&*claimed)) {
    return std::move(*held);
  }
  const auto& holder = std::get<RunningProgram>(*claimed);
  if (beside == BesideRunning::refuse) {
    return app::StartupFailure(call_refusal(holder));
  }
  report_hand_over(holder);
  return HandedOver{};
}

std::variant<std::unique_ptr<ProfileClaim>, int> claim_this_profile(BesideRunning beside) {
  auto outcome = claim_profile_of_start(beside);
  if (auto* held = std::get_if<std::unique_ptr<ProfileClaim>>(&outcome)) {
    return std::move(*held);
  }
  if (const auto* refused = std::get_if<app::StartupFailure>(&outcome)) {
    app::report_startup_failure(*refused);
    return 1;
  }
  return 0;
}

}  // namespace mirevast::shell
