#include "support/local_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace mirevast::testing {

LocalHttpServer::LocalHttpServer(const std::function<void(httplib::Server&)>& add_routes,
                                 std::uint16_t port, std::unique_ptr<httplib::Server> server)
    : server_(server ? std::move(server) : std::make_unique<httplib::Server>()) {
  add_routes(*server_);
  // stop() waits for idle keep-alive connections to time out; keep that wait short.
  server_->set_keep_alive_timeout(1);
  // An answer goes out as two writes, head and body; with Nagle's algorithm the body waits for
  // the client's delayed acknowledgement of the head, 40 ms on a kept-alive connection.
  server_->set_tcp_nodelay(true);
  const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                              : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    throw std::runtime_error("test server cannot bind");
  }
  port_ = static_cast<std::uint16_t>(bound);
  listen_on_bound_port();
}

LocalHttpServer::~LocalHttpServer() {
  close_port();
}

void LocalHttpServer::listen_on_bound_port() {
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() before the loop has started would be lost and the join would hang.
  while (!server_->is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void LocalHttpServer::close_port() {
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

void LocalHttpServer::open_port() {
  if (thread_.joinable()) {
    return;
  }
  if (!server_->bind_to_port("127.0.0.1", port_)) {
    throw std::runtime_error("test server cannot bind its port again");
  }
  listen_on_bound_port();
}

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::uint16_t unused_local_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no free loopback port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace mirevast::testing
