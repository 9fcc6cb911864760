#pragma once
// The process-wide HTTP clients. Every outside call goes through one of three clients that
// differ only in how long a request may take; each keeps one connection pool and one TLS
// session cache for the whole process and is used from any thread at the same time.

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::http {

struct HttpHeader {
  std::string name;
  std::string value;
};

// Receives a successful (2xx) answer's body piece by piece as it arrives; answering false
// stops the transfer, and the request then answers with what it has (body left empty).
using BodyChunkHandler = std::function<bool(std::string_view chunk)>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  // A whole-request limit for this call; only takes effect when shorter than the client's.
  std::optional<std::chrono::milliseconds> timeout;
  // When set, a 2xx body goes here instead of into HttpResponse::body. Other statuses are
  // still collected, so the caller can read the error body.
  BodyChunkHandler on_body;
};

struct HttpResponse {
  int status = 0;
  std::vector<HttpHeader> headers;  // of the final answer, in the order received
  std::string body;

  // The first header of that name, compared without regard to case.
  std::optional<std::string_view> header(std::string_view name) const;
};

enum class HttpErrorKind { connect, timeout, other };

struct HttpError {
  HttpErrorKind kind;
  std::string message;  // English, for the log
};

struct HttpTimeouts {
  std::chrono::milliseconds connect;
  std::chrono::milliseconds total;  // from sending to the end of the answer's body

  bool operator==(const HttpTimeouts&) const = default;
};

class HttpPool;

// A cheap handle on one of the shared clients.
class HttpClient {
 public:
  explicit HttpClient(HttpPool& pool) : pool_(&pool) {}

  std::expected<HttpResponse, HttpError> send(const HttpRequest& request) const;
  HttpTimeouts timeouts() const;

  // Handles are equal when they share one client.
  bool operator==(const HttpClient&) const = default;

 private:
  HttpPool* pool_;
};

// 10 s to connect, 180 s in all: the cloud chat stream, the agent's model calls, the API
// service's health check.
HttpClient long_http_client();
// 10 s / 10 s: quick look-ups that must not hold the user up.
HttpClient short_http_client();
// 10 s / 60 s: every other outside call.
HttpClient general_http_client();
// The general client, as the hosted-backend client takes it.
HttpClient shared_http_client();

}  // namespace mirevast::http
