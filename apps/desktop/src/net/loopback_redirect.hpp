#pragma once
// The HTTP listener on 127.0.0.1 that a browser sign-in returns to: it binds a port the system
// picks and takes connections until one asks for the redirect, "GET /callback…", or the wait
// ends. Any local program can connect first (a port scan, a stray request for /favicon.ico):
// such a connection gets a short refusal and the wait goes on, so it can neither end the
// sign-in nor pass for the redirect. Of each connection only the request line is read (at most
// 8 KiB, within 10 seconds); the redirect gets a fixed neutral page, which says only that the
// sign-in was handed over, since the checks come afterwards, and hands over what its query
// carried.
//
// The waiting happens on the caller's thread; another thread may cancel the wait, which closes
// nothing itself but makes the waiting call return at once. The sockets close with the object.

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::net {

// What the redirect carried, decoded; a field is absent when the query held no pair with its
// key.
struct OAuthCallback {
  std::optional<std::string> code;
  std::optional<std::string> state;
  std::optional<std::string> error;

  bool operator==(const OAuthCallback&) const = default;
};

// The request line's target after its first "?", split at "&"; a piece without "=" is skipped,
// keys are compared undecoded and case-sensitively, a later pair replaces an earlier one, and a
// value is decoded as a form value (invalid UTF-8 becomes U+FFFD).
OAuthCallback parse_oauth_callback_line(std::string_view line);

// The whole answer the redirect gets, head and body.
std::string_view oauth_answer_page();

// Whether the request line asks for the redirect: method GET, target "/callback" with or
// without a query.
bool is_callback_request(std::string_view line);

inline constexpr std::size_t kLongestRequestLine = 8 * 1024;
inline constexpr std::chrono::seconds kRequestLineDeadline{10};

class LoopbackListener {
 public:
  // Listening on 127.0.0.1 with a port of the system's choice; the error is the system's text.
  static std::expected<std::unique_ptr<LoopbackListener>, std::string> bind();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::uint16_t port() const { return port_; }

  // Serves connections until one carries the redirect, before `deadline`: none when none
  // came or the wait was cancelled. A connection without a readable line (not UTF-8, longer
  // than the limit, nothing within the line's deadline) is closed unanswered.
  std::optional<OAuthCallback> serve_until_callback(std::chrono::steady_clock::time_point deadline);

  // From any thread; the wait ends at once, also one that has not begun yet.
  void cancel();

 private:
  LoopbackListener(int listen_fd, int wake_fd, std::uint16_t port);

  int listen_fd_;
  int wake_fd_;
  std::uint16_t port_;
};

}  // namespace mirevast::net
