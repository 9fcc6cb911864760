#include "support/serve_process.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <stdexcept>

namespace mirevast::testing {

ServeProcess::ServeProcess(const TempProfile& profile)
    : child_(spawn_program(profile, {"--serve", "--port", "0"})) {
  char c = 0;
  while (read(child_.stdout_fd, &c, 1) == 1 && c != '\n') {
    address_ += c;
  }
  std::smatch m;
  static const std::regex kAddress(R"(^http://127\.0\.0\.1:(\d+)/#token=([0-9a-f]{64})$)");
  if (!std::regex_match(address_, m, kAddress)) {
    throw std::runtime_error("serve mode printed no address: " + address_);
  }
  port_ = static_cast<std::uint16_t>(std::stoi(m[1]));
  token_ = m[2];
}

ServeProcess::~ServeProcess() {
  kill(child_.pid, SIGTERM);
  int status = 0;
  waitpid(child_.pid, &status, 0);
  close(child_.stdout_fd);
}

CallLatencies time_posts(httplib::Client& client, const std::string& path,
                         const httplib::Headers& headers, int calls) {
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(calls));
  for (int i = 0; i < calls; ++i) {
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
