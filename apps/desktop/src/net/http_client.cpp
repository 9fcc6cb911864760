/*
 * Sends HTTP requests over pooled connections and gives back either a stream or a whole answer.
 * open starts a Transfer and wraps it in a stream; send_once reads such a stream to its end, and
 * send repeats that as the request's retry policy allows. A client is a small value holding a
 * shared pointer to its pool, so copies from one process-wide accessor all use the same
 * connections.
 */
#include "net/http_client.hpp"

#include <algorithm>
#include <cctype>
#include <thread>

#include "net/connection_pool.hpp"
#include "net/retry.hpp"
#include "net/transfer.hpp"
#include "net/url_parts.hpp"

namespace mirevast::net {

namespace {

using std::chrono::seconds;

// The values stand in the order connect, total, idle.
constexpr HttpTimeouts kLongTimeouts{seconds(10), seconds(180), std::nullopt};
constexpr HttpTimeouts kReaderTimedTimeouts{seconds(10), std::nullopt, seconds(45)};
constexpr HttpTimeouts kShortTimeouts{seconds(10), seconds(10), std::nullopt};
constexpr HttpTimeouts kGeneralTimeouts{seconds(10), seconds(60), std::nullopt};

// Passing both ends makes names of different length unequal instead of reading past the shorter
// one. The casts matter because tolower is undefined for negative char values.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

using std::chrono::milliseconds;

milliseconds since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

// The wait before the next attempt, or none when the answer asks for longer than the policy
// allows (then it stands).
std::optional<milliseconds> wait_before_retry(
    const HttpRequest& request, int retry, const std::expected<HttpResponse, HttpError>& outcome) {
  const auto now = std::chrono::system_clock::now();
  // longest_wait limits only what the answer asks for, not this computed wait. With 400 ms
  // computed and a limit of 10 s, a "Retry-After" of 3 s gives 3 s, while one of 20 s gives no
  // retry.
  milliseconds wait = retry_wait(request.retry, retry, now);
  if (outcome) {
    if (const auto asked = outcome->header("Retry-After")) {
      if (const auto after = retry_after(*asked, now)) {
        if (*after > request.retry.longest_wait) {
          return std::nullopt;
        }
        wait = std::max(wait, *after);
      }
    }
  }
  return wait;
}

}  // namespace

// With first_wait 200 ms, jitter 100 ms, retry 2 and a clock at 730 ms past the second, the base
// is 800 ms, the jitter room 400 ms and the jitter 730 % 400 = 330 ms, so the wait is 1130 ms.
milliseconds retry_wait(const RetryPolicy& policy, int retry,
                        std::chrono::system_clock::time_point now) {
  const auto since_1970 = std::chrono::duration_cast<milliseconds>(now.time_since_epoch()).count();
  const std::int64_t millisecond_part = since_1970 > 0 ? since_1970 % 1000 : 0;
  const std::int64_t jitter_room = policy.jitter.count() << retry;
  // Without a jitter the room is 0, and the modulo would divide by zero.
  const std::int64_t jitter = jitter_room > 0 ? millisecond_part % jitter_room : 0;
  return milliseconds((policy.first_wait.count() << retry) + jitter);
}

// The result points into the given headers and is valid only while they live unchanged.
std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name) {
  for (const HttpHeader& entry : headers) {
    if (equal_ignoring_case(entry.name, name)) {
      return entry.value;
    }
  }
  return std::nullopt;
}

HttpStream::HttpStream(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
// Defaulted here, where Transfer is a complete type, as unique_ptr needs that to destroy it. A
// moved-from stream holds no transfer, so it may only be assigned to or destroyed.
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

// On a failure midway the bytes gathered so far are dropped and only the error is returned.
std::expected<std::string, HttpError> HttpStream::read_to_string() {
  std::string body;
  while (true) {
    auto chunk = next_chunk();
    if (!chunk) {
      return std::unexpected(std::move(chunk.error()));
    }
    // An empty optional marks the end; a chunk of zero length would not stop the loop.
    if (!*chunk) {
      return body;
    }
    // Copied at once, because the next call invalidates the view.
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

// Makes at least one attempt, even when the policy says 0. With attempts = 3 the loop runs
// attempts 0, 1 and 2, and the last outcome is returned as it is, be it an error or a 5xx answer.
std::expected<HttpResponse, HttpError> HttpClient::send(const HttpRequest& request) const {
  for (int attempt = 0;; ++attempt) {
    const auto started = std::chrono::steady_clock::now();
    auto outcome = send_once(request);
    const bool last = attempt + 1 >= request.retry.attempts || !worth_retrying(outcome);
    const auto wait = last ? std::nullopt : wait_before_retry(request, attempt, outcome);
    // Called before the sleep, on the sending thread. The report refers to the local outcome, so a
    // callback that wants to keep it must copy it.
    if (request.on_attempt) {
      request.on_attempt(AttemptReport{attempt, since(started), outcome, wait.has_value()});
    }
    if (!wait) {
      return outcome;
    }
    // Blocks the calling thread for the whole wait.
    std::this_thread::sleep_for(*wait);
  }
}

// Any status counts as an answer here, so a 404 or 500 comes back as a response; the error side
// means that the request or its body failed.
std::expected<HttpResponse, HttpError> HttpClient::send_once(const HttpRequest& request) const {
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
  // The language runs this initialiser once, even when several threads make the first call
  // together.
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

// An address that cannot be parsed gives false.
bool is_loopback_url(std::string_view url) {
  auto parts = parse_url(url);
  return parts && !parts->has_user_info && is_loopback_host(parts->host);
}

}  // namespace mirevast::net
