/*
 * Runs one HTTP request over libcurl's multi interface as a chain of legs, one for each address,
 * following redirects itself. start checks the request, opens legs and pumps until a final status
 * is in; next_chunk and next_chunk_within then pump on for the body. While pumping, on_header and
 * on_body fill status_, headers_ and received_, and collect_finished records the end in finished_
 * and result_. end_leg resets this state between legs, while the deadline, the body limit and the
 * multi handle serve all of them.
 */
#include "net/transfer.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <mutex>

#include "base/percent_encode.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "net/secret_destination.hpp"
#include "net/url_parts.hpp"

namespace mirevast::net {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kMaxRedirects = 10;

HttpError refused(std::string message) {
  return HttpError{HttpErrorKind::other, std::move(message)};
}

bool is_tls_failure(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return true;
    default:
      return false;
  }
}

// Kind and cause are judged apart: a failed TLS handshake is `connect` here and a failed
// certificate check is `other`, yet is_tls_failure gives both the cause `tls`.
HttpErrorKind classify(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
      return HttpErrorKind::connect;
    default:
      return HttpErrorKind::other;
  }
}

bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Upper case only, because begin_leg and next_leg compare with "GET", "HEAD" and "POST" as
// written; "get" would miss those branches.
bool is_method(std::string_view method) {
  return !method.empty() &&
         std::ranges::all_of(method, [](char c) { return (c >= 'A' && c <= 'Z') || c == '-'; });
}

// libcurl sends header text as given, so a line break in a name or value could smuggle in
// another header or a second request.
bool is_sendable(std::string_view name, std::string_view value) {
  const bool name_ok = !name.empty() && std::ranges::all_of(name, is_token_char);
  // A zero byte is refused too, since the line reaches libcurl as a C string and would end there.
  // An empty value passes; header_line has its own form for it.
  const bool value_ok =
      std::ranges::none_of(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  return name_ok && value_ok;
}

// "Name;" is libcurl's way to send a header with an empty value ("Name:" would remove it).
std::string header_line(std::string_view name, std::string_view value) {
  if (value.empty()) {
    return fmt::format("{};", name);
  }
  return fmt::format("{}: {}", name, value);
}

// Plain and secret headers alike; the value may be a key: it never goes into the text.
template <typename Header>
std::expected<void, HttpError> check_sendable(const std::vector<Header>& headers) {
  for (const Header& header : headers) {
    if (!is_sendable(header.name, header.value)) {
      return std::unexpected(refused(fmt::format("invalid value for header {}", header.name)));
    }
  }
  return {};
}

template <typename Header>
curl_slist* append_header_lines(curl_slist* lines, const std::vector<Header>& headers) {
  for (const Header& header : headers) {
    // curl_slist_append copies the text, so the temporary line may go.
    lines = curl_slist_append(lines, header_line(header.name, header.value).c_str());
  }
  return lines;
}

// The address of the first leg, with the secret query parameters after the written ones.
std::string first_address(const HttpRequest& request) {
  std::string url = request.url;
  for (const SecretParameter& parameter : request.secret_query) {
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += base::percent_encode_component(parameter.name);
    url += '=';
    url += base::percent_encode_component(parameter.value);
  }
  return url;
}

std::expected<UrlParts, HttpError> checked_address(std::string_view url, AddressRules rules) {
  // First: whatever else is wrong with such an address, a secret must not be sent to it.
  if (rules.holds_secret && !may_carry_secret(url)) {
    HttpError error = refused("a secret goes only over https, or over plain http to this machine");
    error.cause = HttpCause::insecure_address;
    return std::unexpected(std::move(error));
  }
  auto parts = parse_url(url);
  if (!parts) {
    return std::unexpected(refused("the address is not an absolute http or https address"));
  }
  if (parts->has_user_info) {
    return std::unexpected(refused("an address with user information is refused"));
  }
  // Plain http to this machine passes the test for secrets above and is still refused here when
  // the request wants https only.
  if (rules.https_only && parts->scheme != "https") {
    HttpError error = refused("only https addresses are fetched");
    error.cause = HttpCause::insecure_address;
    return std::unexpected(std::move(error));
  }
  return *parts;
}

std::mutex extra_ca_mutex;
std::string extra_ca_file;

// Returns a copy, so the lock is not held while libcurl is set up and another thread may replace
// the path meanwhile.
std::string trusted_ca_file() {
  const std::lock_guard lock(extra_ca_mutex);
  return extra_ca_file;
}

// Other 3xx codes, such as 300 and 304, are answers for the caller.
bool is_redirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// Gives back the path that was set before, so a caller can restore it. begin_leg reads the path
// each time, so a change applies to legs begun afterwards.
std::string trust_extra_ca_file(std::string path) {
  const std::lock_guard lock(extra_ca_mutex);
  return std::exchange(extra_ca_file, std::move(path));
}

Transfer::Transfer(std::shared_ptr<ConnectionPool> pool, HttpTimeouts timeouts)
    : pool_(std::move(pool)), timeouts_(timeouts) {}

Transfer::~Transfer() {
  // The easy handle has to leave multi_ before multi_ goes back to the pool. multi_ is null when
  // start was not called or refused the request early.
  end_leg();
  if (multi_ != nullptr) {
    pool_->release(multi_);
  }
}

std::expected<void, HttpError> Transfer::start(const HttpRequest& request) {
  if (!is_method(request.method)) {
    return std::unexpected(refused("invalid request method"));
  }
  MIREVAST_TRY(check_sendable(request.headers));
  MIREVAST_TRY(check_sendable(request.secret_headers));
  if (!request.body.empty() && !request.secret_body.empty()) {
    return std::unexpected(refused("a request has either a body or a secret body"));
  }
  std::optional<milliseconds> total = timeouts_.total;
  // A request can shorten the configured total but not lengthen it: 10 s against a total of 30 s
  // gives 10 s, 60 s gives 30 s. Without a configured total its own time counts.
  if (request.timeout && (!total || *request.timeout < *total)) {
    total = request.timeout;
  }
  if (total) {
    deadline_ = Clock::now() + *total;
  }
  request_ = &request;
  // Fixed once for all legs, so a redirect is held to the same address rules as the first address.
  rules_ = {request.https_to_any_host, request.holds_secret()};
  body_limit_ = request.body_limit;
  multi_ = pool_->acquire();
  if (multi_ == nullptr) {
    return std::unexpected(refused("cannot start the request"));
  }
  Leg leg{request.method, first_address(request),
          request.secret_body.empty() ? request.body : request.secret_body};
  for (int hops = 0;; ++hops) {
    if (auto begun = begin_leg(leg); !begun) {
      return begun;
    }
    if (auto waited = pump_until(&Transfer::has_status); !waited) {
      return waited;
    }
    // The pump also returns when the transfer has finished; without a status by then it has
    // failed. The flag keeps next_chunk from reporting the same failure again. A failure after the
    // status is left to next_chunk.
    if (!has_status()) {
      failure_reported_ = true;
      return std::unexpected(failure());
    }
    if (!(request.follow_redirects || request.https_to_any_host) || !is_redirect(status_)) {
      return {};
    }
    // Must run before end_leg: it reads the location from easy_ and looks at status_, and end_leg
    // discards both.
    MIREVAST_TRY(auto next, next_leg(leg, hops));
    if (!next) {
      return {};  // a redirect without a location is the answer
    }
    end_leg();
    leg = std::move(*next);
  }
}

std::expected<std::optional<Transfer::Leg>, HttpError> Transfer::next_leg(const Leg& leg,
                                                                          int hops) const {
  char* location = nullptr;
  curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
  if (location == nullptr) {
    return std::nullopt;
  }
  // `hops` counts the redirects already followed: the tenth comes with hops 9 and passes, the
  // eleventh with hops 10 is refused.
  if (hops + 1 > kMaxRedirects) {
    HttpError error = refused("too many redirects");
    error.cause = HttpCause::too_many_redirects;
    return std::unexpected(std::move(error));
  }
  auto from = parse_url(leg.url);
  MIREVAST_TRY(auto to, checked_address(location, rules_));
  // Only a request allowed to go to any https host may change its origin; for the others the new
  // address must share the origin of the leg before.
  if (!rules_.https_only && (!from || !same_origin(*from, to))) {
    return std::unexpected(refused("a redirect to another address is refused"));
  }
  Leg next{leg.method, location, leg.body};
  // 303 always, and 301/302 after a POST, continue as GET without the body, as browsers do.
  if ((status_ == 303 && leg.method != "HEAD") ||
      ((status_ == 301 || status_ == 302) && leg.method == "POST")) {
    next.method = "GET";
    next.body.clear();
  }
  return next;
}

std::expected<void, HttpError> Transfer::begin_leg(const Leg& leg) {
  // For the first address this is the only check; a redirect's address has passed it in next_leg
  // already.
  MIREVAST_TRY(checked_address(leg.url, rules_));
  header_lines_ = append_header_lines(header_lines_, request_->headers);
  header_lines_ = append_header_lines(header_lines_, request_->secret_headers);
  // libcurl 7.88 would hold back a body above 1 KiB for a second, waiting for 100-continue.
  header_lines_ = curl_slist_append(header_lines_, "Expect:");
  easy_ = curl_easy_init();
  if (easy_ == nullptr || header_lines_ == nullptr) {
    return std::unexpected(refused("cannot create a request"));
  }
  curl_easy_setopt(easy_, CURLOPT_SHARE, pool_->share());
  curl_easy_setopt(easy_, CURLOPT_URL, leg.url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, rules_.https_only ? "https" : "http,https");
  if (const std::string ca = trusted_ca_file(); !ca.empty()) {
    curl_easy_setopt(easy_, CURLOPT_CAINFO, ca.c_str());
  }
  // Redirects come back to start instead, so that next_leg can apply the address rules before
  // anything is sent to the new address.
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);  // required when many threads use curl
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  // The total covers all legs: of 30 s, a first leg that took 12 s leaves 18000 ms. The lower
  // bound of 1 matters because libcurl reads 0 as no limit, and the time left can be 0 or negative
  // by now.
  if (auto left = remaining_total()) {
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS,
                     std::max<long>(1, static_cast<long>(left->count())));
  }
  // Stops an answer that declares too great a length before its body is read; on_body counts the
  // bytes of those that declare none.
  curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(std::min<std::uint64_t>(
                       body_limit_, std::numeric_limits<curl_off_t>::max())));
  // libcurl keeps this pointer and writes to it during the transfer, so the buffer is a member and
  // not a local.
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_buffer_.data());
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, header_lines_);
  if (!request_->connect_to.empty()) {
    connect_to_ = curl_slist_append(connect_to_, request_->connect_to.c_str());
    curl_easy_setopt(easy_, CURLOPT_CONNECT_TO, connect_to_);
  }
  if (leg.method == "GET") {
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  } else if (leg.method == "HEAD") {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else {
    // Every other method sends its body, an empty one with Content-Length: 0.
    request_body_ = leg.body;
    // libcurl does not copy these bytes, so request_body_ must stay unchanged until the leg ends;
    // `leg` itself is gone once start returns. The explicit size lets a body contain zero bytes.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_body_.data());
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request_body_.size()));
    if (leg.method != "POST") {
      // POSTFIELDS makes the request a POST; this replaces only the method's name, so PUT, PATCH
      // or DELETE send their body the same way.
      curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, leg.method.c_str());
    }
  }
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    return std::unexpected(refused("cannot start the request"));
  }
  // Set only after success, so that end_leg and stop_idle remove only a handle that was added.
  attached_ = true;
  return {};
}

// The order matters: the handle leaves multi_, then is cleaned up, and only then are the lists
// freed that it points to. Works on a transfer without a leg as well, since libcurl accepts a null
// list. bytes_seen_ runs on, as pump_until only looks for a change in it.
void Transfer::end_leg() {
  if (attached_) {
    curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
  }
  if (easy_ != nullptr) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  curl_slist_free_all(header_lines_);
  header_lines_ = nullptr;
  curl_slist_free_all(connect_to_);
  connect_to_ = nullptr;
  status_ = 0;
  headers_.clear();
  received_.clear();
  body_bytes_ = 0;
  finished_ = false;
  result_ = CURLE_OK;
  error_buffer_[0] = '\0';
}

std::expected<std::optional<std::string_view>, HttpError> Transfer::next_chunk() {
  // Ends the life of the view the last call returned.
  delivered_.clear();
  if (!has_body() && !finished_) {
    MIREVAST_TRY(pump_until(&Transfer::has_body));
  }
  if (has_body()) {
    // Hands the gathered bytes over without copying; received_ takes the buffer just cleared and
    // starts empty.
    std::swap(received_, delivered_);
    return std::optional<std::string_view>(delivered_);
  }
  // Bytes that arrived before a failure are delivered first. The failure then comes once, and
  // later calls report a plain end.
  if (result_ != CURLE_OK && !failure_reported_) {
    failure_reported_ = true;
    return std::unexpected(failure());
  }
  return std::optional<std::string_view>();
}

std::expected<BodyWait, HttpError> Transfer::next_chunk_within(milliseconds wait) {
  delivered_.clear();
  if (!has_body() && !finished_) {
    MIREVAST_TRY(pump_until(&Transfer::has_body, Clock::now() + wait));
  }
  if (has_body()) {
    std::swap(received_, delivered_);
    return BodyWait{BodyWait::Kind::piece, delivered_};
  }
  // Nothing came within the wait but the transfer is still running, so the caller may ask again.
  if (!finished_) {
    return BodyWait{BodyWait::Kind::quiet, {}};
  }
  if (result_ != CURLE_OK && !failure_reported_) {
    failure_reported_ = true;
    return std::unexpected(failure());
  }
  return BodyWait{BodyWait::Kind::ended, {}};
}

std::optional<milliseconds> Transfer::remaining_total() const {
  if (!deadline_) {
    return std::nullopt;
  }
  // Negative once the deadline has passed; begin_leg raises it to 1.
  return std::chrono::duration_cast<milliseconds>(*deadline_ - Clock::now());
}

// Returns without an error in three cases: `ready` holds, the transfer has finished, or `give_up`
// has passed. The caller tells them apart by looking at the state afterwards, not at the result.
std::expected<void, HttpError> Transfer::pump_until(bool (Transfer::*ready)() const,
                                                    std::optional<Clock::time_point> give_up) {
  // Without an idle limit libcurl's own total limit ends a stalled request; the wait is only
  // cut into slices then.
  constexpr milliseconds kSlice(1000);
  std::optional<Clock::time_point> idle_deadline;
  if (timeouts_.idle) {
    idle_deadline = Clock::now() + *timeouts_.idle;
  }
  while (true) {
    // The callbacks run inside curl_multi_perform and raise bytes_seen_, so a difference
    // afterwards means that header or body bytes came in this turn.
    const std::uint64_t seen_before = bytes_seen_;
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
      return std::unexpected(refused(curl_multi_strerror(code)));
    }
    // Before the test below, so that an end reached in this very turn is seen at once instead of
    // after another poll.
    collect_finished();
    if ((this->*ready)() || finished_) {
      return {};
    }
    const auto now = Clock::now();
    milliseconds wait = kSlice;
    if (idle_deadline) {
      // Progress is tested before expiry: with an idle limit of 30 s, bytes at second 29 move the
      // end to second 59, and bytes found just after the end still renew it.
      if (bytes_seen_ != seen_before) {
        idle_deadline = now + *timeouts_.idle;
      } else if (now >= *idle_deadline) {
        return std::unexpected(stop_idle());
      }
      wait = std::chrono::duration_cast<milliseconds>(*idle_deadline - now);
    }
    if (give_up) {
      if (now >= *give_up) {
        return {};
      }
      wait = std::min(wait, std::chrono::duration_cast<milliseconds>(*give_up - now));
    }
    // Returns early when a socket becomes active. The cast rounds down, so 0.4 ms left would be 0
    // and the loop would spin without the lower bound of 1.
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::max<std::int64_t>(wait.count(), 1)),
                    nullptr);
  }
}

void Transfer::collect_finished() {
  int left = 0;
  // Empties the queue but takes only the message of the current handle. The result is copied,
  // since the message does not outlive the handle's removal.
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
      finished_ = true;
      result_ = message->data.result;
    }
  }
}

// Takes the handle off at once so the stalled transfer stops, and leaves easy_ itself to end_leg.
// finished_ keeps later calls from pumping again, and as the error is returned here,
// failure_reported_ keeps them from repeating it.
HttpError Transfer::stop_idle() {
  if (attached_) {
    curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
  }
  finished_ = true;
  result_ = CURLE_OPERATION_TIMEDOUT;
  failure_reported_ = true;
  return HttpError{HttpErrorKind::timeout,
                   fmt::format("no data received for {} ms", timeouts_.idle->count())};
}

HttpError Transfer::failure() const {
  // Comes first because a body stopped by on_body ends as a libcurl write error, which would
  // otherwise be reported as kind `other`.
  if (too_large_ || result_ == CURLE_FILESIZE_EXCEEDED) {
    return HttpError{HttpErrorKind::too_large,
                     fmt::format("the answer is larger than {} bytes", body_limit_)};
  }
  // Once the answer's status is in, connecting is over: libcurl's time-out is the total limit.
  if (result_ == CURLE_OPERATION_TIMEDOUT && has_status() && deadline_) {
    return HttpError{HttpErrorKind::deadline, "the answer did not end within its time limit"};
  }
  std::string message = curl_easy_strerror(result_);
  // libcurl's own detail, when it wrote one, follows the general text after a colon.
  if (error_buffer_[0] != '\0') {
    message += ": ";
    message += error_buffer_.data();
  }
  return HttpError{classify(result_), std::move(message),
                   is_tls_failure(result_) ? HttpCause::tls : HttpCause::other};
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  const std::size_t length = size * count;
  // body_bytes_ never exceeds body_limit_, as it grows only after this test, so the subtraction
  // cannot wrap, while a sum could with a huge limit. With a limit of 100 and 90 bytes in, 10 more
  // pass and 11 are refused.
  if (length > transfer->body_limit_ - transfer->body_bytes_) {
    transfer->too_large_ = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  transfer->body_bytes_ += length;
  transfer->received_.append(data, length);
  transfer->bytes_seen_ += length;
  return length;
}

std::size_t Transfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  const std::string_view line(data, size * count);
  transfer->bytes_seen_ += line.size();
  if (line.starts_with("HTTP/")) {
    transfer->headers_.clear();  // a new answer after a 100 Continue
    return line.size();
  }
  // The blank line closes a header block; 1xx blocks come before the real one.
  if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(transfer->easy_, CURLINFO_RESPONSE_CODE, &code);
    // A 1xx block leaves status_ at 0, so start goes on waiting for the real answer.
    if (code >= 200) {
      transfer->status_ = static_cast<int>(code);
    }
    return line.size();
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    transfer->headers_.push_back({std::string(base::trim_white_space(line.substr(0, colon))),
                                  std::string(base::trim_white_space(line.substr(colon + 1)))});
  }
  return line.size();
}

}  // namespace mirevast::net
