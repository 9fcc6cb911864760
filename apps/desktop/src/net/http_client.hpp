#pragma once
// The one HTTP client of the program and its packages. A client is a pool of connections and a
// TLS session cache, safe to use from any thread at once. A request either returns its whole
// answer (send) or returns as soon as the status and headers are in hand, its body then pulled
// chunk by chunk by whoever holds the stream (open: model answers, downloads).
//
// Secrets travel in headers and bodies, so the client keeps them where the caller sent them:
// redirects are not followed unless a request asks, and then only to the same scheme, host and
// port; an address carrying user information ("http://a@b/") is refused, since what a reader
// takes for the host is not always the host the request goes to; and a request that holds a
// secret (a secret header, query parameter or body) goes only where net/secret_destination.hpp
// allows. A key or token therefore travels only in those fields, never as a plain header.
//
// A request may ask to be tried again after a failure that another try can mend (no answer, a
// 429 or a 5xx), waiting longer each time and at least what the answer's "Retry-After" asks.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/body_limits.hpp"

namespace mirevast::net {

struct HttpHeader {
  std::string name;
  std::string value;  // an empty value is sent as an empty header
};

// A header whose value is a key or token ("Authorization", "X-Api-Key"): sent like any other,
// but its presence binds the request to the secret destination rule.
struct SecretHeader {
  std::string name;
  std::string value;
};

// A query parameter whose value is a key or token, for a service that wants it in the address:
// appended to the request's address, percent-encoded, and bound to the same rule.
struct SecretParameter {
  std::string name;
  std::string value;
};

// After a failed attempt another follows, up to `attempts` in all: the wait before retry n
// (from 0) is first_wait·2^n, plus the clock's millisecond part modulo jitter·2^n when there is
// a jitter. An answer whose "Retry-After" asks for longer is waited for as long, unless it asks
// for more than longest_wait: then that answer stands. A failure is worth another attempt when
// no answer came (but for an answer too large, or a request refused before it went) or the
// status is 429 or 5xx.
struct RetryPolicy {
  int attempts = 1;
  std::chrono::milliseconds first_wait{0};
  std::chrono::milliseconds jitter{0};
  std::chrono::milliseconds longest_wait{std::chrono::seconds(10)};
};

struct AttemptReport;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;  // sent by every method but GET and HEAD
  // The keys and tokens the request carries. Holding any, it fails with `insecure_address`
  // before anything is sent unless every address it goes to may carry one
  // (net/secret_destination.hpp).
  std::vector<SecretHeader> secret_headers;
  std::vector<SecretParameter> secret_query;
  std::string secret_body;  // a body holding a key (a code exchange), sent in place of `body`
  // A whole-request limit for this call; only takes effect when shorter than the client's.
  std::optional<std::chrono::milliseconds> timeout;
  // Follow 301, 302, 303, 307 and 308 answers to the same scheme, host and port; a redirect
  // elsewhere fails the request.
  bool follow_redirects = false;
  // Only https, for the request and every redirect, which may then lead to any host: for an
  // address that carries its own secret (a calendar feed), not for a secret in a header.
  bool https_to_any_host = false;
  // The most body bytes taken, announced or received (body_limits.hpp names one per caller);
  // past it the request fails with `too_large` and the connection is dropped.
  std::uint64_t body_limit = kServiceAnswerLimit;
  // For test runs against a stand-in of an outside service: "host:port:address:port" reaches
  // another address under the same name, so TLS still checks that name, against the authority
  // trust_extra_ca_file names. Empty: as usual. Only the development and test builds set it.
  std::string connect_to;
  // How send() tries again; a stream (open) goes once.
  RetryPolicy retry;
  // Told of every attempt send() makes, the last included, so that a caller can log each.
  std::function<void(const AttemptReport&)> on_attempt;

  bool holds_secret() const {
    return !secret_headers.empty() || !secret_query.empty() || !secret_body.empty();
  }
};

// `timeout`: no byte came within the idle limit, connecting took too long, or no answer began
// within the total limit; `deadline`: an answer began but did not end within the total limit,
// however steadily its bytes came.
enum class HttpErrorKind { connect, timeout, deadline, too_large, other };

// What lies behind a failure, for callers that name it to the user in fixed words.
enum class HttpCause { other, tls, too_many_redirects, insecure_address };

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::other;
  std::string message;  // English, for the log; never holds a header value or the body
  HttpCause cause = HttpCause::other;
};

// Certificates trusted besides the system's, for every request of the process: the tests' own
// authority, set by the development programs and the tests only; the one way a stand-in's
// certificate is trusted. The shipped program never calls it. Gives the file trusted before,
// for a test double to put back when it ends.
std::string trust_extra_ca_file(std::string path);

using HttpHeaders = std::vector<HttpHeader>;

// The first header of that name, compared without regard to case.
std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name);

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;  // of the final answer, in the order received
  std::string body;

  std::optional<std::string_view> header(std::string_view name) const {
    return find_header(headers, name);
  }
};

struct AttemptReport {
  int attempt = 0;                       // from 0
  std::chrono::milliseconds elapsed{0};  // of this attempt alone
  const std::expected<HttpResponse, HttpError>& outcome;
  bool retried = false;  // another attempt follows
};

// The wait before retry `retry` (from 0) when the answer names none, at wall-clock time `now`.
std::chrono::milliseconds retry_wait(const RetryPolicy& policy, int retry,
                                     std::chrono::system_clock::time_point now);

struct HttpTimeouts {
  std::chrono::milliseconds connect{10'000};  // TCP and TLS
  // From sending to the end of the answer's body; none for streams that may run long.
  std::optional<std::chrono::milliseconds> total;
  // Longest wait for the next byte while a reader waits; none: only the total limit counts.
  std::optional<std::chrono::milliseconds> idle;

  bool operator==(const HttpTimeouts&) const = default;
};

class Transfer;

// What a bounded wait for the body gave: a piece of it, nothing within the wait, or its end.
struct BodyWait {
  enum class Kind { piece, quiet, ended };
  Kind kind = Kind::quiet;
  std::string_view piece;  // of a `piece`, valid until the next call
};

// An answer whose body is still arriving.
class HttpStream {
 public:
  explicit HttpStream(std::unique_ptr<Transfer> transfer);
  HttpStream(HttpStream&&) noexcept;
  HttpStream& operator=(HttpStream&&) noexcept;
  ~HttpStream();  // abandons the rest of the body

  int status() const;
  const HttpHeaders& headers() const;
  std::optional<std::string_view> header(std::string_view name) const;

  // The next piece of the body, valid until the next call; nullopt at its end. A transport
  // failure is reported once; after it the body counts as ended.
  std::expected<std::optional<std::string_view>, HttpError> next_chunk();
  // The same, but waits no longer than `wait`, so that the reader can look up in between
  // (a stop request, its own stall and total limits).
  std::expected<BodyWait, HttpError> next_chunk_within(std::chrono::milliseconds wait);

  std::expected<std::string, HttpError> read_to_string();

 private:
  std::unique_ptr<Transfer> transfer_;
};

class ConnectionPool;

class HttpClient {
 public:
  // A client with connections of its own.
  explicit HttpClient(HttpTimeouts timeouts);

  // Fails when no status arrives (refused or broken connection, a time-out), when the request
  // cannot be sent as written (an unsafe header, method or address, refused before anything goes
  // out), or when the body breaks off; tried as often as the request's retry policy allows.
  std::expected<HttpResponse, HttpError> send(const HttpRequest& request) const;
  std::expected<HttpStream, HttpError> open(const HttpRequest& request) const;

  HttpTimeouts timeouts() const { return timeouts_; }

  // Handles are equal when they share one pool.
  bool operator==(const HttpClient& other) const { return pool_ == other.pool_; }

 private:
  std::expected<HttpResponse, HttpError> send_once(const HttpRequest& request) const;

  std::shared_ptr<ConnectionPool> pool_;
  HttpTimeouts timeouts_;
};

// The process-wide clients, which differ only in how long a request may take. Each is built on
// first use and lives as long as the process.
// 10 s to connect, 180 s in all: the API service's health check.
HttpClient long_http_client();
// 10 s to connect, 45 s for the answer to begin, no whole-request limit: streams that may run
// for minutes, whose reader keeps its own stall and total limits (the hosted AI chat).
HttpClient reader_timed_http_client();
// 10 s / 10 s: quick look-ups that must not hold the user up.
HttpClient short_http_client();
// 10 s / 60 s: every other outside call.
HttpClient general_http_client();

// Whether the host a request to `url` would reach is this machine: "localhost", an address in
// 127.0.0.0/8 or ::1. An address with user information is never loopback.
bool is_loopback_url(std::string_view url);

}  // namespace mirevast::net
