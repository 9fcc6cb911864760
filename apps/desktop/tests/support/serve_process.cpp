#include "support/serve_process.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>

namespace mirevast::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Start-up opens the keyring and the encrypted database: seconds on a loaded machine.
constexpr auto kAddressWait = std::chrono::seconds(60);
constexpr auto kExitWait = std::chrono::seconds(10);
constexpr auto kClientStep = std::chrono::seconds(10);
constexpr timeval kSocketStep{.tv_sec = 5, .tv_usec = 0};

// Whether the child ended (and was reaped) before the deadline.
bool reaped_by(int pid, Clock::time_point deadline) {
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void end_child(const SpawnedProgram& child) {
  ::kill(child.pid, SIGTERM);
  if (!reaped_by(child.pid, Clock::now() + kExitWait)) {
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
  }
  ::close(child.stdout_fd);
}

}  // namespace

ServeProcess::ServeProcess(const TempProfile& profile) : ServeProcess(profile.program(), profile) {}

ServeProcess::ServeProcess(const std::string& program, const TempProfile& profile)
    : child_(spawn_program(program, profile, {"--serve", "--port", "0"})) {
  read_address();
}

ServeProcess::ServeProcess(const TempProfile& profile, std::vector<std::string> options)
    : child_(spawn_program(profile.program(), profile, [&options] {
        options.insert(options.begin(), "--serve");
        return options;
      }())) {
  read_address();
}

void ServeProcess::read_address() {
  address_ = first_line(child_.stdout_fd, Clock::now() + kAddressWait);
  std::smatch m;
  static const std::regex kAddress(
      R"(^(http://127\.0\.0\.1:(\d+)/#token=([0-9a-f]{64}))(  \(.+\))?$)");
  if (!std::regex_match(address_, m, kAddress)) {
    end_child(child_);
    throw std::runtime_error("serve mode printed no address: " + address_);
  }
  port_ = static_cast<std::uint16_t>(std::stoi(m[2]));
  token_ = m[3];
  note_ = m[4];
  address_ = m[1];
}

ServeProcess::~ServeProcess() {
  end_child(child_);
}

httplib::Client loopback_client(std::uint16_t port) {
  // httplib's client writes a request body without MSG_NOSIGNAL: the reset that ends a refused
  // upload would otherwise kill the test process silently on its next write.
  static const bool pipe_ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)pipe_ignored;
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(kClientStep);
  client.set_read_timeout(kClientStep);
  client.set_write_timeout(kClientStep);
  return client;
}

void wait_until_answering(const ServeProcess& served) {
  httplib::Client client = loopback_client(served.port());
  const httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};
  for (;;) {
    auto res = client.Post("/ipc/get_runtime_mode", auth, "{}", "application/json");
    if (res && res->status == 200) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

CallLatencies time_posts(httplib::Client& client, const std::string& path,
                         const httplib::Headers& headers, int calls,
                         std::chrono::milliseconds span) {
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(calls));
  const auto until = Clock::now() + span;
  while (us.size() < static_cast<std::size_t>(calls) || Clock::now() < until) {
    auto start = std::chrono::steady_clock::now();
    auto res = client.Post(path.c_str(), headers, "{}", "application/json");
    auto end = std::chrono::steady_clock::now();
    if (!res || res->status != 200) {
      std::abort();
    }
    us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100]};
}

RawConnection::RawConnection(std::uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  // On Linux the send time-out bounds connect() too.
  ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &kSocketStep, sizeof kSocketStep);
  ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &kSocketStep, sizeof kSocketStep);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (socket_ < 0 ||
      ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (socket_ >= 0) {
      close(socket_);
    }
    throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
  }
}

RawConnection::~RawConnection() {
  close(socket_);
}

bool RawConnection::send(std::string_view bytes) {
  return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(bytes.size());
}

bool RawConnection::closed_by_server() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      continue;
    }
    return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
  }
}

std::string RawConnection::answer_head() {
  std::string received;
  char buffer[4096];
  while (received.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
    if (n <= 0) {
      break;
    }
    received.append(buffer, static_cast<std::size_t>(n));
  }
  return received;
}

std::string RawConnection::answer_until_closed() {
  std::string received;
  char buffer[4096];
  for (ssize_t n; (n = ::recv(socket_, buffer, sizeof buffer, 0)) > 0;) {
    received.append(buffer, static_cast<std::size_t>(n));
  }
  return received;
}

SlowCallers::SlowCallers(std::uint16_t port, int count, std::chrono::milliseconds interval)
    : port_(port), connections_(static_cast<std::size_t>(count)) {
  for (std::size_t i = 0; i < connections_.size(); ++i) {
    open_one(i);
  }
  dribbler_ = std::thread([this, interval] {
    while (running_) {
      std::this_thread::sleep_for(interval);
      for (std::size_t i = 0; i < connections_.size(); ++i) {
        if (connections_[i]->closed_by_server() || !connections_[i]->send("a")) {
          ++closed_;
          open_one(i);
        }
      }
    }
  });
}

SlowCallers::~SlowCallers() {
  running_ = false;
  dribbler_.join();
}

void SlowCallers::open_one(std::size_t index) {
  connections_[index] = std::make_unique<RawConnection>(port_);
  connections_[index]->send("POST /ipc/get_runtime_mode HTTP/1.1\r\nHost: 127.0.0.1:" +
                            std::to_string(port_) + "\r\nX-Slow: ");
}

}  // namespace mirevast::testing
