/*
 * Serves connections over a socket stream that renames the "Range" header before the library
 * parses the request. process_and_close_socket makes one RenamingStream per connection and runs
 * requests over it until keep-alive ends. The stream's read takes bytes from the socket, passes
 * them through the renamer and hands them out of ready_. with_range_header undoes the renaming on
 * a copy of the parsed request.
 */
#include "support/hosted/row_range_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/hosted/request_header_renamer.hpp"

namespace mirevast::testing::hosted {

namespace {

constexpr const char* kCarriedName = "X-Row-Range";

// True also when the peer has hung up or the socket has an error, because poll reports those
// unasked; the recv or send that follows then returns the failure. A timeout and a failed poll
// both give false.
bool wait_for(int sock, short events, time_t seconds) {
  pollfd waiting{sock, events, 0};
  return ::poll(&waiting, 1, static_cast<int>(seconds * 1000)) > 0;
}

void address_of(const sockaddr_storage& address, std::string& ip, int& port) {
  const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(ipv4.sin_port);
}

// A socket stream like the library's own, whose incoming bytes pass the renamer.
class RenamingStream final : public httplib::Stream {
 public:
  RenamingStream(int sock, time_t read_timeout, time_t write_timeout)
      : sock_(sock), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

  // Bytes in ready_ have already left the socket, so poll cannot see them; this has to be asked
  // before any wait for input.
  bool has_buffered() const { return !ready_.empty(); }

  bool is_readable() const override {
    return has_buffered() || wait_for(sock_, POLLIN, read_timeout_);
  }
  bool is_writable() const override { return wait_for(sock_, POLLOUT, write_timeout_); }

  ssize_t read(char* ptr, size_t size) override {
    // Loops because the renamer may return nothing for a chunk; returning 0 in that case would
    // look like the end of the connection.
    while (ready_.empty()) {
      if (!wait_for(sock_, POLLIN, read_timeout_)) {
        return -1;
      }
      char buffer[4096];
      const ssize_t received = ::recv(sock_, buffer, sizeof buffer, 0);
      if (received <= 0) {
        return received;
      }
      ready_ += renamer_.pass({buffer, static_cast<std::size_t>(received)});
    }
    // The socket is read in chunks of up to 4096 bytes whatever the caller asks for. If 300 bytes
    // are ready and 1 is wanted, 299 stay for the next calls.
    const std::size_t count = std::min(size, ready_.size());
    std::memcpy(ptr, ready_.data(), count);
    ready_.erase(0, count);
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
    // SIGPIPE, which would by default end the process.
    return is_writable() ? ::send(sock_, ptr, size, MSG_NOSIGNAL) : -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length);
    address_of(address, ip, port);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length);
    address_of(address, ip, port);
  }

  socket_t socket() const override { return sock_; }

 private:
  int sock_;
  time_t read_timeout_;
  time_t write_timeout_;
  // One renamer lasts for the whole connection, since a header name can be split between two recv
  // calls.
  RequestHeaderRenamer renamer_{"Range", kCarriedName};
  std::string ready_;
};

}  // namespace

bool RowRangeServer::process_and_close_socket(socket_t sock) {
  // The stream must outlive the single request: ready_ may already hold the start of the next one.
  RenamingStream stream(sock, read_timeout_sec_, write_timeout_sec_);
  bool served = false;
  // With a limit of 5, the first four requests are processed with false for "close the connection"
  // and the fifth with true. An invalid svr_sock_ ends the loop between requests.
  for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
    if (!stream.has_buffered() && !wait_for(sock, POLLIN, keep_alive_timeout_sec_)) {
      break;
    }
    bool closed = false;
    served = process_request(stream, left == 1, closed, {});
    if (!served || closed) {
      break;
    }
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

httplib::Request with_range_header(const httplib::Request& request) {
  httplib::Request restored = request;
  const auto carried = restored.headers.find(kCarriedName);
  if (carried != restored.headers.end()) {
    restored.headers.emplace("Range", carried->second);
    restored.headers.erase(carried);
  }
  return restored;
}

}  // namespace mirevast::testing::hosted
