#pragma once
// The HTTP client each provider owns. A request returns as soon as its status is in hand; the
// body is then pulled chunk by chunk by whoever holds the response, on any thread, one at a
// time. Connections are pooled per client and never shared with another client.

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::ai {

struct HttpTimeouts {
  // Time to open the connection (TCP and TLS).
  std::chrono::milliseconds connect{10'000};
  // Longest wait for the next byte while a request waits for its status or its body.
  std::chrono::milliseconds idle{60'000};
};

enum class TransportFailure { timeout, connect, other };

struct TransportError {
  TransportFailure kind = TransportFailure::other;
  std::string description;
};

enum class HttpMethod { get, post };

struct HttpHeader {
  std::string_view name;
  std::string_view value;
};

struct HttpRequest {
  HttpMethod method = HttpMethod::get;
  std::string url;
  std::vector<HttpHeader> headers;  // borrowed until send returns
  std::string body;                 // sent as application/json with a POST
};

class Transfer;

class HttpResponse {
 public:
  explicit HttpResponse(std::unique_ptr<Transfer> transfer);
  HttpResponse(HttpResponse&&) noexcept;
  HttpResponse& operator=(HttpResponse&&) noexcept;
  ~HttpResponse();

  std::uint16_t status() const;

  // The next piece of the body, valid until the next call; nullopt at its end. A transport
  // failure is reported once; after it the body counts as ended.
  std::expected<std::optional<std::string_view>, TransportError> next_chunk();

  std::expected<std::string, TransportError> read_to_string();

 private:
  std::unique_ptr<Transfer> transfer_;
};

class MultiPool;

class HttpClient {
 public:
  explicit HttpClient(HttpTimeouts timeouts = {});

  // Fails when no status arrives: refused or broken connection, a time-out, or a header value
  // that cannot be sent (refused before anything goes out).
  std::expected<HttpResponse, TransportError> send(const HttpRequest& request) const;

 private:
  std::shared_ptr<MultiPool> pool_;
  HttpTimeouts timeouts_;
};

// A client of its own for one provider.
HttpClient new_provider_http_client(HttpTimeouts timeouts = {});

}  // namespace mirevast::ai
