#pragma once
// A small HTTP server on 127.0.0.1 for tests of outside calls: the test registers its routes,
// the server listens on a free port (or the one asked for) on its own thread until it is
// destroyed. A test double that needs a server of its own kind hands one in.

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace mirevast::testing {

class LocalHttpServer {
 public:
  explicit LocalHttpServer(const std::function<void(httplib::Server&)>& add_routes,
                           std::uint16_t port = 0,
                           std::unique_ptr<httplib::Server> server = nullptr);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  // Closes the port, so that a client finds nothing listening, and opens the same one again;
  // what the routes keep stays as it is. Not called from a route.
  void close_port();
  void open_port();
  // http://127.0.0.1:<port><path>
  std::string url(const std::string& path) const;

 private:
  void listen_on_bound_port();

  std::unique_ptr<httplib::Server> server_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

// A loopback port that nothing listens on (bound once, then released).
std::uint16_t unused_local_port();

}  // namespace mirevast::testing
