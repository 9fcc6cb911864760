#pragma once
// A small HTTP server on 127.0.0.1 for tests of outside calls: the test registers its routes,
// the server listens on a free port on its own thread until it is destroyed.

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace mirevast::testing {

class LocalHttpServer {
 public:
  explicit LocalHttpServer(const std::function<void(httplib::Server&)>& add_routes);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  // http://127.0.0.1:<port><path>
  std::string url(const std::string& path) const;

 private:
  httplib::Server server_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

// A loopback port that nothing listens on (bound once, then released).
std::uint16_t unused_local_port();

}  // namespace mirevast::testing
