#include "shell/bridge_server.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

#include "base/try.hpp"
#include "shell/connection_stream.hpp"

namespace mirevast::shell {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::size_t kWorkers = 32;
// An idle worker ends after this; a page that calls now and then keeps one or two.
constexpr auto kWorkerIdleLimit = seconds(10);
constexpr auto kKeptAlive = seconds(5);
// A kept connection waits in the gate, not on a worker, so it may carry many requests.
constexpr std::size_t kRequestsPerConnection = 100;
constexpr HeadGate::Limits kLimits{
    .first_head = milliseconds(3000),
    .next_head = kKeptAlive,
    .head_bytes = 32 * 1024,  // httplib takes header lines of up to 8 KiB
    .body_bytes = 64 * 1024,  // most commands' whole body (commands/body_limit.hpp)
    .linger = milliseconds(2000),
};

// The longest a worker reads one request: the largest upload over loopback takes seconds.
constexpr auto kRequestReadLimit = seconds(60);

// A caller that keeps its connection mostly sends its next request at once; waiting this long
// for it on the worker spares the way through the gate.
constexpr auto kFollowingRequest = milliseconds(1);

// Accepting only hands the socket on, so it needs no thread of its own.
class AcceptInPlace : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

// Set by a handler on the worker that answers; read by that worker once the answer is out.
thread_local bool ending_connection = false;
// The socket of the connection that the worker answers now.
thread_local socket_t answering_socket = INVALID_SOCKET;

}  // namespace

std::expected<std::unique_ptr<BridgeServer>, std::string> BridgeServer::open() {
  std::unique_ptr<BridgeServer> server(new BridgeServer());
  auto to_a_worker = [target = server.get()](WaitingConnection connection) {
    target->workers_.post([target, connection = std::move(connection)]() mutable {
      target->answer(std::move(connection));
    });
  };
  MIREVAST_TRY(server->gate_, HeadGate::open(kLimits, std::move(to_a_worker)));
  return server;
}

BridgeServer::BridgeServer() : workers_(kWorkers, kWorkerIdleLimit) {
  new_task_queue = [] { return new AcceptInPlace; };
  // httplib's default shares the port (SO_REUSEPORT): a second program of the same user could
  // then listen on it too and take half of the page's requests. Only a port left in TIME_WAIT
  // by our own last start may be taken again.
  set_socket_options([](socket_t sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  set_keep_alive_timeout(std::chrono::duration_cast<seconds>(kKeptAlive).count());
  set_keep_alive_max_count(kRequestsPerConnection);
}

BridgeServer::~BridgeServer() {
  if (gate_) {
    gate_->stop();
  }
  workers_.join();
}

int BridgeServer::bind_loopback(std::uint16_t port) {
  const int bound =
      port == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", port) ? port : 0);
  // httplib listens with a queue of five: a burst of connections would overflow it, and every
  // caller behind them, commands too, would wait a second for its connection to be retried.
  if (bound > 0) {
    ::listen(svr_sock_, SOMAXCONN);
  }
  return std::max(bound, 0);
}

void BridgeServer::end_connection_after(httplib::Response& res) {
  res.set_header("Connection", "close");
  ending_connection = true;
}

bool BridgeServer::caller_left() {
  if (answering_socket == INVALID_SOCKET) {
    return false;
  }
  pollfd watched{.fd = answering_socket, .events = POLLRDHUP, .revents = 0};
  return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool BridgeServer::process_and_close_socket(socket_t sock) {
  // An answer's head and body go out in separate writes; without this, delayed ACKs add 40 ms.
  const int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  gate_->accept(sock);
  return true;
}

void BridgeServer::answer(WaitingConnection connection) {
  for (auto next = answer_one(std::move(connection)); next; next = answer_one(std::move(*next))) {
    if (!gate_->head_arrives(*next, kFollowingRequest)) {
      gate_->keep(std::move(*next));
      return;
    }
  }
}

std::optional<WaitingConnection> BridgeServer::answer_one(WaitingConnection connection) {
  using std::chrono::microseconds;
  ConnectionStream stream(connection.socket, std::move(connection.received),
                          {.read = seconds(read_timeout_sec_) + microseconds(read_timeout_usec_),
                           .write = seconds(write_timeout_sec_) + microseconds(write_timeout_usec_),
                           .request = kRequestReadLimit});
  ending_connection = false;
  answering_socket = connection.socket;
  const bool last = connection.answered + 1 >= keep_alive_max_count_;
  bool closed_by_caller = false;
  const bool answered = process_request(stream, last, closed_by_caller, nullptr);
  answering_socket = INVALID_SOCKET;
  if (!answered || last || closed_by_caller || ending_connection) {
    gate_->end(connection.socket);
    return std::nullopt;
  }
  return WaitingConnection{connection.socket, stream.take_unread(), connection.answered + 1};
}

}  // namespace mirevast::shell
