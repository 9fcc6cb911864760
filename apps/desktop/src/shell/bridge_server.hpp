#pragma once
// The HTTP server of serve mode: cpp-httplib parses and routes, but the connections are our
// own. A connection waits in the head gate, holding no thread, until a request head has come;
// a worker answers it and hands it back. So callers that are slow, silent or refused cost no
// worker, and a command is answered whatever else is connected. Workers start with the load,
// up to a fixed number, and end when it is gone.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include <httplib.h>

#include "runtime/worker_lane.hpp"
#include "shell/head_gate.hpp"

namespace mirevast::shell {

class BridgeServer : public httplib::Server {
 public:
  // Fails when the system grants the gate no event queue.
  static std::expected<std::unique_ptr<BridgeServer>, std::string> open();
  ~BridgeServer() override;  // stops the gate, then waits for the workers' answers

  // Binds 127.0.0.1 (port 0 picks a free port); the port it listens on, or 0 when it is taken.
  int bind_loopback(std::uint16_t port);

  // For a handler: the connection it answers ends after this answer, which says so, for the
  // request's body was left unread (a refused caller, a body over the limit).
  static void end_connection_after(httplib::Response& res);
  // For a handler: whether the caller of the request it answers has closed its side, so nobody
  // will read the answer.
  static bool caller_left();

 private:
  BridgeServer();
  // httplib's hook for each accepted socket, on the accepting thread: into the gate.
  bool process_and_close_socket(socket_t sock) override;
  // Answers the connection's requests while the next one follows at once, then hands it on.
  void answer(WaitingConnection connection);
  // The connection to keep for its next request, or nullopt when this answer ended it.
  std::optional<WaitingConnection> answer_one(WaitingConnection connection);

  runtime::WorkerLane workers_;
  std::unique_ptr<HeadGate> gate_;
};

}  // namespace mirevast::shell
