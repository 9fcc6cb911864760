/*
 * Runs one HTTP request through libcurl on the calling thread. run_until_status configures the
 * easy handle, attaches it to a multi handle from the pool and pumps until a final status is
 * known; next_chunk then pumps again whenever no body bytes are waiting. The callbacks run inside
 * curl_multi_perform and leave their results in received_, status_ and bytes_seen_, which
 * pump_until checks after each round. A failure is handed to the caller once, which
 * failure_reported_ keeps track of. run_until_status has to come first, since it obtains the
 * handles that next_chunk pumps.
 */
#include "http/transfer.hpp"

#include <fmt/core.h>

#include <algorithm>

namespace mirevast::ai {

namespace {

using Clock = std::chrono::steady_clock;

TransportFailure classify(CURLcode code) {
  switch (code) {
    // libcurl also uses this code when the connect limit runs out, so a slow connection is a
    // timeout and not a connect failure.
    case CURLE_OPERATION_TIMEDOUT:
      return TransportFailure::timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TransportFailure::connect;
    default:
      return TransportFailure::other;
  }
}

bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Header text libcurl would send as given, so a line break in a key could smuggle in headers.
bool is_sendable(const HttpHeader& header) {
  // An empty name is refused but an empty value is not, as header_line has a form for it.
  const bool name_ok = !header.name.empty() && std::ranges::all_of(header.name, is_token_char);
  const bool value_ok = std::ranges::none_of(
      header.value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  return name_ok && value_ok;
}

// "Name;" is libcurl's way to send a header with an empty value ("Name:" would remove it).
std::string header_line(const HttpHeader& header) {
  if (header.value.empty()) {
    return fmt::format("{};", header.name);
  }
  return fmt::format("{}: {}", header.name, header.value);
}

}  // namespace

Transfer::Transfer(std::shared_ptr<MultiPool> pool, HttpTimeouts timeouts)
    : pool_(std::move(pool)), timeouts_(timeouts) {}

Transfer::~Transfer() {
  // The order matters: the easy handle leaves the multi handle before it is cleaned up, the header
  // list is freed once no handle uses it, and the multi handle goes back to the pool last, with no
  // request left on it for the next user.
  detach();
  if (easy_ != nullptr) {
    curl_easy_cleanup(easy_);
  }
  curl_slist_free_all(header_lines_);
  if (multi_ != nullptr) {
    pool_->release(multi_);
  }
}

std::expected<void, TransportError> Transfer::run_until_status(const HttpRequest& request) {
  if (auto configured = configure(request); !configured) {
    return configured;
  }
  multi_ = pool_->acquire();
  if (multi_ == nullptr || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    return std::unexpected(TransportError{TransportFailure::other, "cannot start the request"});
  }
  // Set only after the add succeeded, so detach never removes a handle that was not added.
  attached_ = true;
  if (auto waited = pump_until(&Transfer::has_status); !waited) {
    return waited;
  }
  // The transfer ended before a final status came. If a status did arrive and the body failed in
  // the same round, this call succeeds and next_chunk reports the failure.
  if (!has_status()) {
    failure_reported_ = true;
    return std::unexpected(failure());
  }
  return {};
}

std::expected<void, TransportError> Transfer::configure(const HttpRequest& request) {
  for (const HttpHeader& header : request.headers) {
    if (!is_sendable(header)) {
      // The value may be a key: it never goes into the text.
      return std::unexpected(TransportError{
          TransportFailure::other, fmt::format("invalid value for header {}", header.name)});
    }
    header_lines_ = curl_slist_append(header_lines_, header_line(header).c_str());
  }
  // libcurl 7.88 would hold back a POST body above 1 KiB for a second, waiting for 100-continue.
  header_lines_ = curl_slist_append(header_lines_, "Expect:");
  easy_ = curl_easy_init();
  if (easy_ == nullptr) {
    return std::unexpected(TransportError{TransportFailure::other, "cannot create a request"});
  }
  curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for its timeouts, which a program with several threads needs.
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_buffer_.data());
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  if (request.method == HttpMethod::post) {
    header_lines_ = curl_slist_append(header_lines_, "Content-Type: application/json");
    request_body_ = request.body;
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_body_.data());
    // The size is given outright, as libcurl would otherwise measure the body up to its first zero
    // byte.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request_body_.size()));
  } else {
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  }
  // libcurl keeps this pointer and does not copy the list, so header_lines_ must outlive the easy
  // handle.
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, header_lines_);
  return {};
}

std::expected<std::optional<std::string_view>, TransportError> Transfer::next_chunk() {
  delivered_.clear();
  if (!has_body() && !finished_) {
    if (auto waited = pump_until(&Transfer::has_body); !waited) {
      return std::unexpected(waited.error());
    }
  }
  if (has_body()) {
    // The waiting bytes become the chunk handed out, and the cleared buffer takes over receiving.
    // The view stays good until the next call clears delivered_.
    std::swap(received_, delivered_);
    return std::optional<std::string_view>(delivered_);
  }
  // Bytes that came before a failure are delivered first; the next call gives the error, and calls
  // after that give the empty optional that marks the end.
  if (result_ != CURLE_OK && !failure_reported_) {
    failure_reported_ = true;
    return std::unexpected(failure());
  }
  return std::optional<std::string_view>();
}

std::expected<void, TransportError> Transfer::pump_until(bool (Transfer::*ready)() const) {
  auto deadline = Clock::now() + timeouts_.idle;
  while (true) {
    const std::uint64_t seen_before = bytes_seen_;
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
      return std::unexpected(TransportError{TransportFailure::other, curl_multi_strerror(code)});
    }
    collect_finished();
    // Tested before the idle limit, so data that came in during this round counts even when the
    // deadline has passed.
    if ((this->*ready)() || finished_) {
      return {};
    }
    const auto now = Clock::now();
    // Any header or body byte renews the limit: with an idle limit of 5000 ms, bytes seen at 4000
    // ms move the deadline to 9000 ms.
    if (bytes_seen_ != seen_before) {
      deadline = now + timeouts_.idle;
    } else if (now >= deadline) {
      return std::unexpected(stop_idle());
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // Wakes early on socket activity. The cast rounds down, so a remainder of 0.4 ms would become
    // 0 and make the loop spin; the floor of 1 ms prevents that.
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::max<std::int64_t>(wait.count(), 1)),
                    nullptr);
  }
}

void Transfer::collect_finished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
      finished_ = true;
      result_ = message->data.result;
    }
  }
}

// Leaves the transfer finished with its failure already reported, so a later next_chunk neither
// pumps again nor repeats the error.
TransportError Transfer::stop_idle() {
  detach();
  finished_ = true;
  result_ = CURLE_OPERATION_TIMEDOUT;
  failure_reported_ = true;
  return TransportError{TransportFailure::timeout,
                        fmt::format("no data received for {} ms", timeouts_.idle.count())};
}

TransportError Transfer::failure() const {
  std::string description = curl_easy_strerror(result_);
  // libcurl fills the buffer only when it has more to say than the general text for the code.
  if (error_buffer_[0] != '\0') {
    description += ": ";
    description += error_buffer_.data();
  }
  return TransportError{classify(result_), std::move(description)};
}

void Transfer::detach() {
  if (attached_) {
    curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
  }
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  transfer->received_.append(data, size * count);
  transfer->bytes_seen_ += size * count;
  // Any other count would make libcurl abort the transfer with a write error.
  return size * count;
}

std::size_t Transfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  const std::string_view line(data, size * count);
  transfer->bytes_seen_ += line.size();
  // The blank line closes a header block; 1xx blocks come before the real one.
  if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(transfer->easy_, CURLINFO_RESPONSE_CODE, &code);
    // After a 100 block the code is 100 and status_ stays 0, so the wait goes on; the blank line
    // after a 200 block ends it.
    if (code >= 200) {
      transfer->status_ = static_cast<std::uint16_t>(code);
    }
  }
  return line.size();
}

}  // namespace mirevast::ai
