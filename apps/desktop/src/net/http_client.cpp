#include "net/http_client.hpp"

#include <algorithm>
#include <cctype>

#include "net/connection_pool.hpp"
#include "net/transfer.hpp"
#include "net/url_parts.hpp"

namespace mirevast::net {

namespace {

using std::chrono::seconds;

constexpr HttpTimeouts kLongTimeouts{seconds(10), seconds(180), std::nullopt};
constexpr HttpTimeouts kReaderTimedTimeouts{seconds(10), std::nullopt, seconds(45)};
constexpr HttpTimeouts kShortTimeouts{seconds(10), seconds(10), std::nullopt};
constexpr HttpTimeouts kGeneralTimeouts{seconds(10), seconds(60), std::nullopt};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name) {
  for (const HttpHeader& entry : headers) {
    if (equal_ignoring_case(entry.name, name)) {
      return entry.value;
    }
  }
  return std::nullopt;
}

HttpStream::HttpStream(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpStream::HttpStream(HttpStream&&) noexcept = default;
HttpStream& HttpStream::operator=(HttpStream&&) noexcept = default;
HttpStream::~HttpStream() = default;

int HttpStream::status() const {
  return transfer_->status();
}

const HttpHeaders& HttpStream::headers() const {
  return transfer_->headers();
}

std::optional<std::string_view> HttpStream::header(std::string_view name) const {
  return find_header(transfer_->headers(), name);
}

std::expected<std::optional<std::string_view>, HttpError> HttpStream::next_chunk() {
  return transfer_->next_chunk();
}

std::expected<BodyWait, HttpError> HttpStream::next_chunk_within(std::chrono::milliseconds wait) {
  return transfer_->next_chunk_within(wait);
}

std::expected<std::string, HttpError> HttpStream::read_to_string() {
  std::string body;
  while (true) {
    auto chunk = next_chunk();
    if (!chunk) {
      return std::unexpected(std::move(chunk.error()));
    }
    if (!*chunk) {
      return body;
    }
    body.append(**chunk);
  }
}

HttpClient::HttpClient(HttpTimeouts timeouts)
    : pool_(std::make_shared<ConnectionPool>()), timeouts_(timeouts) {}

std::expected<HttpStream, HttpError> HttpClient::open(const HttpRequest& request) const {
  auto transfer = std::make_unique<Transfer>(pool_, timeouts_);
  if (auto started = transfer->start(request); !started) {
    return std::unexpected(std::move(started.error()));
  }
  return HttpStream(std::move(transfer));
}

std::expected<HttpResponse, HttpError> HttpClient::send(const HttpRequest& request) const {
  auto stream = open(request);
  if (!stream) {
    return std::unexpected(std::move(stream.error()));
  }
  auto body = stream->read_to_string();
  if (!body) {
    return std::unexpected(std::move(body.error()));
  }
  return HttpResponse{stream->status(), stream->headers(), std::move(*body)};
}

// Requests may still be running on other threads while static objects are destroyed at exit,
// so the process-wide clients are never destroyed.
HttpClient long_http_client() {
  static const auto* const client = new HttpClient(kLongTimeouts);
  return *client;
}

HttpClient reader_timed_http_client() {
  static const auto* const client = new HttpClient(kReaderTimedTimeouts);
  return *client;
}

HttpClient short_http_client() {
  static const auto* const client = new HttpClient(kShortTimeouts);
  return *client;
}

HttpClient general_http_client() {
  static const auto* const client = new HttpClient(kGeneralTimeouts);
  return *client;
}

bool is_loopback_url(std::string_view url) {
  auto parts = parse_url(url);
  return parts && !parts->has_user_info && is_loopback_host(parts->host);
}

}  // namespace mirevast::net
