#pragma once
// `mirevast --serve` as a child process on a throw-away profile, with the address it printed.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <httplib.h>

#include "support/temp_profile.hpp"

namespace mirevast::testing {

class ServeProcess {
 public:
  // The profile's own program serving it. Throws std::runtime_error when no address is printed
  // within a minute (the child is killed).
  explicit ServeProcess(const TempProfile& profile);
  // Another build of the program, by path.
  ServeProcess(const std::string& program, const TempProfile& profile);
  // The profile's own program with these arguments after --serve instead of "--port 0".
  ServeProcess(const TempProfile& profile, std::vector<std::string> options);
  ~ServeProcess();  // SIGTERM, SIGKILL when it has not ended within seconds; then reaped
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  int pid() const { return child_.pid; }
  std::uint16_t port() const { return port_; }
  const std::string& token() const { return token_; }
  const std::string& address() const { return address_; }  // the printed address
  // What the printed line says after the address, empty when nothing.
  const std::string& note() const { return note_; }

 private:
  void read_address();

  SpawnedProgram child_;
  std::string address_;
  std::uint16_t port_ = 0;
  std::string token_;
  std::string note_;
};

// A client of serve mode whose every step (connecting, each read, each write) gives up within
// seconds, so a server that stops answering fails the caller instead of holding it.
httplib::Client loopback_client(std::uint16_t port);

// Posts get_runtime_mode until it is answered with 200: the program's first answered command.
void wait_until_answering(const ServeProcess& served);

struct CallLatencies {
  double median_us;
  double p99_us;
};

// POSTs of "{}" to the path, one after another on the client, until `calls` are answered and
// `span` has passed; aborts on an answer other than 200, which would make the figures
// meaningless.
CallLatencies time_posts(httplib::Client& client, const std::string& path,
                         const httplib::Headers& headers, int calls,
                         std::chrono::milliseconds span = {});

// A plain TCP connection to 127.0.0.1, for what httplib's client will not send: a head that
// never ends, a stream that nobody reads. Connecting and each send give up within seconds.
class RawConnection {
 public:
  explicit RawConnection(std::uint16_t port);  // throws std::runtime_error when refused
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server is gone.
  bool send(std::string_view bytes);
  // Drops what the server has sent so far; true once it has closed its side.
  bool closed_by_server();
  // What the server sends up to the end of an answer's head, waiting a few seconds at most for
  // each piece; less when it closes or stops sending.
  std::string answer_head();
  // Everything the server sends until it closes, waiting a few seconds at most for each piece.
  std::string answer_until_closed();

 private:
  int socket_ = -1;
};

// Callers that each start a request head and add one byte to it every interval, never ending
// it; one the server closes is replaced by a new one, so that `count` stay open.
class SlowCallers {
 public:
  SlowCallers(std::uint16_t port, int count, std::chrono::milliseconds interval);
  ~SlowCallers();
  SlowCallers(const SlowCallers&) = delete;
  SlowCallers& operator=(const SlowCallers&) = delete;

  int closed_by_server() const { return closed_; }

 private:
  void open_one(std::size_t index);

  std::uint16_t port_;
  std::vector<std::unique_ptr<RawConnection>> connections_;
  std::atomic<bool> running_ = true;
  std::atomic<int> closed_ = 0;
  std::thread dribbler_;
};

}  // namespace mirevast::testing
