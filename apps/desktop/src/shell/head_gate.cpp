#include "shell/head_gate.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace mirevast::shell {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::size_t kScratchBytes = 64 * 1024;
// One connection is read at most this often per wake-up, so a fast sender cannot hold the gate.
constexpr int kReadsPerWake = 16;
constexpr auto kSweepEvery = std::chrono::milliseconds(100);

// The value of the first header line of this lowercase name in the head; none without one.
std::optional<std::string_view> header_value(std::string_view head, std::string_view name) {
  for (std::size_t line = head.find("\r\n"); line != std::string_view::npos;
       line = head.find("\r\n", line + 2)) {
    const std::string_view rest = head.substr(line + 2);
    if (rest.size() <= name.size() || rest[name.size()] != ':' ||
        !std::equal(name.begin(), name.end(), rest.begin(), [](char a, char b) {
          return a == std::tolower(static_cast<unsigned char>(b));
        })) {
      continue;
    }
    std::string_view value = rest.substr(name.size() + 1, rest.find("\r\n") - name.size() - 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
      value.remove_prefix(1);
    }
    return value;
  }
  return std::nullopt;
}

// The body length a head announces: none without a Content-Length, or for one that does not
// read as a number (httplib refuses that itself).
std::optional<std::size_t> announced_length(std::string_view head) {
  const auto value = header_value(head, "content-length");
  std::size_t length = 0;
  if (!value ||
      std::from_chars(value->data(), value->data() + value->size(), length).ec != std::errc()) {
    return std::nullopt;
  }
  return length;
}

}  // namespace

// A whole head, and a small body it announces whole behind it: a caller that sends half a
// request then holds no worker. A larger body is read by the worker, within its own time.
bool HeadGate::holds_whole_request(std::string_view received) const {
  const std::size_t head_end = received.find(kHeadEnd);
  if (head_end == std::string_view::npos) {
    return false;
  }
  // A caller that waits for "100 Continue" before its body gets its head answered.
  const std::string_view head = received.substr(0, head_end + 2);
  const auto length = announced_length(head);
  return !length || *length > limits_.body_bytes || header_value(head, "expect") ||
         received.size() >= head_end + kHeadEnd.size() + *length;
}

namespace {

bool watch(int queue, int socket) {
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP;
  event.data.fd = socket;
  return ::epoll_ctl(queue, EPOLL_CTL_ADD, socket, &event) == 0;
}

}  // namespace

std::expected<std::unique_ptr<HeadGate>, std::string> HeadGate::open(Limits limits, Ready ready) {
  const int queue = ::epoll_create1(EPOLL_CLOEXEC);
  if (queue < 0) {
    return std::unexpected(std::string("no event queue for waiting connections: ") +
                           std::strerror(errno));
  }
  return std::unique_ptr<HeadGate>(new HeadGate(limits, std::move(ready), queue));
}

HeadGate::HeadGate(Limits limits, Ready ready, int queue)
    : limits_(limits),
      ready_(std::move(ready)),
      queue_(queue),
      scratch_(kScratchBytes),
      thread_([this] { run(); }) {}

HeadGate::~HeadGate() {
  stop();
  for (const auto& [socket, entry] : waiting_) {
    ::close(socket);
  }
  ::close(queue_);
}

void HeadGate::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  if (thread_.joinable()) {
    thread_.join();
  }
}

void HeadGate::accept(int socket) {
  const int flags = ::fcntl(socket, F_GETFL);
  if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) {
    ::close(socket);
    return;
  }
  wait(Phase::head, {socket, {}, 0}, limits_.first_head);
}

void HeadGate::keep(WaitingConnection connection) {
  if (!holds_whole_request(connection.received)) {
    wait(Phase::head, std::move(connection), limits_.next_head);
    return;
  }
  // The caller sent its next request along with the last one.
  {
    std::lock_guard lock(mutex_);
    if (stopped_) {
      ::close(connection.socket);
      return;
    }
  }
  ready_(std::move(connection));
}

bool HeadGate::head_arrives(WaitingConnection& connection, std::chrono::milliseconds wait) const {
  std::string& received = connection.received;
  if (holds_whole_request(received)) {
    return true;
  }
  pollfd entry{connection.socket, POLLIN, 0};
  if (received.size() >= most_received() ||
      ::poll(&entry, 1, static_cast<int>(wait.count())) <= 0) {
    return false;
  }
  std::array<char, 8192> piece;
  const std::size_t room = std::min(piece.size(), most_received() + 1 - received.size());
  const ssize_t n = ::recv(connection.socket, piece.data(), room, MSG_DONTWAIT);
  if (n > 0) {
    received.append(piece.data(), static_cast<std::size_t>(n));
  }
  return n > 0 && holds_whole_request(received);
}

void HeadGate::end(int socket) {
  ::shutdown(socket, SHUT_WR);
  wait(Phase::linger, {socket, {}, 0}, limits_.linger);
}

void HeadGate::wait(Phase phase, WaitingConnection connection, std::chrono::milliseconds limit) {
  const int socket = connection.socket;
  std::lock_guard lock(mutex_);
  if (stopped_ || connection.received.size() > most_received()) {
    ::close(socket);
    return;
  }
  waiting_.insert_or_assign(socket, Entry{phase, std::move(connection), Clock::now() + limit});
  if (!watch(queue_, socket)) {
    waiting_.erase(socket);
    ::close(socket);
  }
}

void HeadGate::run() {
  std::array<epoll_event, 64> events{};
  auto last_sweep = Clock::now();
  for (;;) {
    const int count = ::epoll_wait(queue_, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(kSweepEvery.count()));
    std::vector<WaitingConnection> heads;
    {
      std::lock_guard lock(mutex_);
      if (stopped_) {
        return;
      }
      for (int i = 0; i < count; ++i) {
        auto found = waiting_.find(events[i].data.fd);
        if (found == waiting_.end()) {
          continue;
        }
        const Progress progress = read_from(found->second);
        if (progress == Progress::head) {
          ::epoll_ctl(queue_, EPOLL_CTL_DEL, found->first, nullptr);
          heads.push_back(std::move(found->second.connection));
        } else if (progress == Progress::closed) {
          ::close(found->first);
        }
        if (progress != Progress::waiting) {
          waiting_.erase(found);
        }
      }
      if (const auto now = Clock::now(); now - last_sweep >= kSweepEvery) {
        close_overdue(now);
        last_sweep = now;
      }
    }
    for (WaitingConnection& head : heads) {
      ready_(std::move(head));
    }
  }
}

// Reads what has come in: a lingering connection's bytes are dropped, a request's kept, never
// more than one byte beyond the longest head with the longest body awaited here.
HeadGate::Progress HeadGate::read_from(Entry& entry) {
  std::string& received = entry.connection.received;
  for (int i = 0; i < kReadsPerWake; ++i) {
    const std::size_t room = entry.phase == Phase::linger
                                 ? scratch_.size()
                                 : std::min(scratch_.size(), most_received() + 1 - received.size());
    const ssize_t n = ::recv(entry.connection.socket, scratch_.data(), room, 0);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return Progress::waiting;
    }
    if (n <= 0) {
      return Progress::closed;
    }
    if (entry.phase == Phase::linger) {
      continue;
    }
    received.append(scratch_.data(), static_cast<std::size_t>(n));
    if (holds_whole_request(received)) {
      return Progress::head;
    }
    if (received.size() > most_received() ||
        (received.size() > limits_.head_bytes && received.find(kHeadEnd) == std::string::npos)) {
      return Progress::closed;
    }
  }
  return Progress::waiting;
}

void HeadGate::close_overdue(Clock::time_point now) {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->second.deadline <= now) {
      ::close(it->first);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mirevast::shell
