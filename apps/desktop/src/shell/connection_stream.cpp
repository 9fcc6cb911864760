/*
 * Reads and writes one connection's socket for the HTTP server, through a buffer that starts with
 * the bytes already received. Reads drain that buffer before they touch the socket, and share one
 * deadline set at construction; writes are bounded per wait instead. Once a request is answered,
 * take_unread hands back what was read beyond it, for the connection's next request.
 */
#include "shell/connection_stream.hpp"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mirevast::shell {

namespace {

constexpr std::size_t kReadPiece = 16 * 1024;

bool retry_later(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Whether the socket is ready for the events within the timeout.
bool wait_for(int socket, short events, std::chrono::microseconds timeout) {
  pollfd entry{socket, events, 0};
  // Rounded up, so a wait of 200 µs becomes 1 ms and not a poll that returns at once.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
  int ready = 0;
  do {
    ready = ::poll(&entry, 1, static_cast<int>(ms));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

bool peer_has_closed(int socket) {
  char byte = 0;
  // MSG_PEEK leaves the byte in place for the next read; a result of 0 means the peer has ended
  // its side.
  const ssize_t n = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && !retry_later(errno));
}

void numeric_address(const sockaddr_storage& address, socklen_t length, std::string& ip,
                     int& port) {
  char host[NI_MAXHOST] = {};
  char service[NI_MAXSERV] = {};
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(service);
  }
}

}  // namespace

ConnectionStream::ConnectionStream(int socket, std::string received, Timeouts timeouts)
    : socket_(socket),
      buffer_(std::move(received)),
      timeouts_(timeouts),
      reads_end_(std::chrono::steady_clock::now() + timeouts.request) {}

std::chrono::microseconds ConnectionStream::read_wait() const {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
      reads_end_ - std::chrono::steady_clock::now());
  // With 2 s left of the request and a read timeout of 5 s, the wait is 2 s. A passed deadline
  // gives 0, because poll takes a negative timeout as no limit.
  return std::max(std::chrono::microseconds(0), std::min(left, timeouts_.read));
}

bool ConnectionStream::is_readable() const {
  // Buffered bytes count first: poll knows nothing of them and would wait for more.
  return used_ < buffer_.size() || wait_for(socket_, POLLIN, read_wait());
}

bool ConnectionStream::is_writable() const {
  return wait_for(socket_, POLLOUT, timeouts_.write) && !peer_has_closed(socket_);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  // Refills only when all is used, as fill overwrites the buffer. With 30 bytes left, a read of
  // 100 returns those 30 without waiting.
  if (used_ == buffer_.size()) {
    const ssize_t filled = fill();
    if (filled <= 0) {
      return filled;
    }
  }
  const std::size_t n = std::min(size, buffer_.size() - used_);
  std::memcpy(ptr, buffer_.data() + used_, n);
  used_ += n;
  return static_cast<ssize_t>(n);
}

// The next piece of the socket into the used-up buffer: its length, 0 when the caller has
// closed, -1 on a time-out or an error.
ssize_t ConnectionStream::fill() {
  buffer_.resize(kReadPiece);
  used_ = 0;
  ssize_t n = -1;
  // A wake-up without data goes round again, within what is left of the deadline.
  while (read_wait().count() > 0 && wait_for(socket_, POLLIN, read_wait())) {
    n = ::recv(socket_, buffer_.data(), buffer_.size(), 0);
    if (n >= 0 || !retry_later(errno)) {
      break;
    }
    n = -1;
  }
  // Shrunk to what came, so that used_ == buffer_.size() means empty, also after a failure.
  buffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return n;
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  std::size_t sent = 0;
  while (sent < size) {
    if (!wait_for(socket_, POLLOUT, timeouts_.write)) {
      return -1;
    }
    // MSG_NOSIGNAL turns a write to a closed peer into an error here; the default SIGPIPE would
    // end the process.
    const ssize_t n = ::send(socket_, ptr + sent, size - sent, MSG_NOSIGNAL);
    if (n < 0 && !retry_later(errno)) {
      return -1;
    }
    // A send may take only part, so the loop goes on from there, with a fresh timeout for each
    // wait.
    sent += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  return static_cast<ssize_t>(size);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    numeric_address(address, length, ip, port);
  }
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    numeric_address(address, length, ip, port);
  }
}

std::string ConnectionStream::take_unread() {
  // With 500 bytes buffered and 420 used, the last 80 are returned.
  std::string rest = buffer_.substr(used_);
  buffer_.clear();
  used_ = 0;
  return rest;
}

}  // namespace mirevast::shell
