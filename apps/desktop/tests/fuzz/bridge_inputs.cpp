// Fuzzed bytes as requests to a real serve-mode bridge over loopback: `mirevast --serve` on a
// throw-away profile, started with the first such input. The input is what a caller sends on
// one connection; "@HOST@" stands for the bridge's address and, in the first request's head
// only, "@TOKEN@" for its token when that request names one of a few harmless commands, so no
// fuzzed request can reach a command that changes more than a setting of the profile. The
// bridge must stay up, and a command request without the token must never be answered 200.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "support/serve_process.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::fuzz {

namespace {

using Clock = std::chrono::steady_clock;

// Every exchange ends by then, answered or not.
constexpr auto kExchangeLimit = std::chrono::seconds(2);
constexpr std::array<std::string_view, 4> kTokenPaths{"/ipc/fuzz_probe", "/ipc/get_runtime_mode",
                                                      "/ipc/get_general_settings",
                                                      "/ipc/save_general_settings"};

struct Bridge {
  testing::TempProfile profile;
  testing::ServeProcess serve{profile};
};

Bridge& bridge() {
  static const auto running = std::make_unique<Bridge>();
  return *running;
}

// The request target of the first request line.
std::string_view first_target(std::string_view request) {
  request = request.substr(0, request.find_first_of("\r\n"));
  const std::size_t start = request.find(' ');
  if (start == std::string_view::npos) {
    return {};
  }
  request.remove_prefix(start + 1);
  return request.substr(0, request.find(' '));
}

bool names_harmless_command(std::string_view request) {
  return std::ranges::find(kTokenPaths, first_target(request)) != kTokenPaths.end();
}

// The bytes as they go out, and whether they carry the token.
std::pair<std::string, bool> request_for(std::string_view input, const Bridge& running) {
  std::string request(input);
  replace_all(request, "@HOST@", "127.0.0.1:" + std::to_string(running.serve.port()));
  const std::size_t head_end = std::min(request.find("\r\n\r\n"), request.size());
  std::string head = request.substr(0, head_end);
  const bool with_token = names_harmless_command(head) && head.find("@TOKEN@") != std::string::npos;
  if (with_token) {
    replace_all(head, "@TOKEN@", running.serve.token());
    request.replace(0, head_end, head);
  }
  return {std::move(request), with_token};
}

int connect_to(std::uint16_t port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  expect(socket >= 0, "a socket for the bridge");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int done = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  expect(done == 0 || errno == EINPROGRESS, "the bridge accepts connections (it is up)");
  return socket;
}

bool wait_for(int socket, short events, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd watched{socket, events, 0};
  return left.count() > 0 && ::poll(&watched, 1, static_cast<int>(left.count())) == 1;
}

// Sends the request, ends the sending side, and reads the answer until the bridge closes or
// the time is up. A bridge that refuses early may reset the connection; what came is kept.
std::string exchange(std::uint16_t port, std::string_view request) {
  const int socket = connect_to(port);
  const auto deadline = Clock::now() + kExchangeLimit;
  while (!request.empty() && wait_for(socket, POLLOUT, deadline)) {
    const ssize_t sent = ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      expect(sent < 0 && errno != ECONNREFUSED, "the bridge accepts connections (it is up)");
      break;
    }
    request.remove_prefix(static_cast<std::size_t>(sent));
  }
  ::shutdown(socket, SHUT_WR);
  std::string answer;
  std::array<char, 4096> buffer{};
  while (wait_for(socket, POLLIN, deadline)) {
    const ssize_t got = ::recv(socket, buffer.data(), buffer.size(), 0);
    if (got <= 0) {
      break;
    }
    answer.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(socket);
  return answer;
}

bool needs_token(std::string_view request) {
  return request.starts_with("POST ") || first_target(request).starts_with("/events");
}

}  // namespace

void send_to_bridge(std::string_view input) {
  const Bridge& running = bridge();
  auto [request, with_token] = request_for(input, running);
  const std::string answer = exchange(running.serve.port(), request);
  expect(answer.empty() || answer.starts_with("HTTP/1.1 "), "the bridge answers in HTTP");
  if (!with_token && needs_token(request)) {
    expect(!answer.starts_with("HTTP/1.1 200"), "no command is answered without the token");
  }
}

}  // namespace mirevast::fuzz
