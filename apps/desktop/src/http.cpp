/*
 * Sends blocking HTTP requests through libcurl, with one process-wide pool per time-out profile. A
 * send checks the method and headers, borrows an easy handle from the pool, configures it, runs
 * the transfer and gives the handle back. While it runs, the callbacks fill a Transfer on the
 * caller's stack, or pass a successful body to the request's handler. Threads may share a pool:
 * idle handles and the shared caches are guarded by mutexes, and a handle serves one transfer at a
 * time.
 */
#include "http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace mirevast::http {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr HttpTimeouts kLongTimeouts{seconds(10), seconds(180)};
// The total limit includes connecting, so here a slow connect can use up the whole budget.
constexpr HttpTimeouts kShortTimeouts{seconds(10), seconds(10)};
constexpr HttpTimeouts kGeneralTimeouts{seconds(10), seconds(60)};

// One redirect more ends the transfer with an error, reported as HttpErrorKind::other.
constexpr long kMaxRedirects = 10;
// Idle handles kept per client; each holds its own live connections.
constexpr std::size_t kMaxIdleHandles = 16;

// For failures in a constructor or static initialiser, where there is no result to carry an error.
[[noreturn]] void fail_setup(const char* what) {
  std::fprintf(stderr, "HTTP client setup failed: %s\n", what);
  std::abort();
}

// The static initialiser runs once even when several threads arrive together, and finishes before
// any of them goes on to use curl.
void ensure_curl_initialised() {
  static const bool initialised = [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      fail_setup("curl_global_init");
    }
    return true;
  }();
  (void)initialised;
}

// The four-iterator std::equal also compares lengths, so a prefix does not match. The casts matter
// because tolower is undefined for negative char values.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool has_line_break_or_nul(std::string_view text) {
  // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
  // would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A header that would smuggle a second header (or line) into the request is refused.
bool is_safe_header(const HttpHeader& header) {
  return !header.name.empty() && header.name.find(':') == std::string::npos &&
         header.name.find_first_of(" \t") == std::string::npos &&
         !has_line_break_or_nul(header.name) && !has_line_break_or_nul(header.value);
}

// Upper case only: "get" is refused, which fits the exact comparisons with "GET" and "HEAD" in
// set_method_and_body. Spaces and line breaks cannot reach the request line.
bool is_token(std::string_view method) {
  return !method.empty() && std::all_of(method.begin(), method.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
}

HttpErrorKind error_kind(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
      return HttpErrorKind::connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::timeout;
    default:
      return HttpErrorKind::other;
  }
}

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;

// What the callbacks of one transfer write into.
struct Transfer {
  CURL* handle = nullptr;
  const BodyChunkHandler* on_body = nullptr;
  HttpResponse response;
  bool stopped_by_receiver = false;
};

bool is_success_status(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status >= 200 && status < 300;
}

// Only a 2xx body goes to the handler. The body of a 404, say, is collected in the response even
// when a handler is set, so the caller can read the error text.
std::size_t on_body_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  const std::string_view chunk(data, length);
  if (*transfer.on_body && is_success_status(transfer.handle)) {
    if (!(*transfer.on_body)(chunk)) {
      // Lets send tell a deliberate stop from a real write error, since curl reports both as
      // CURLE_WRITE_ERROR.
      transfer.stopped_by_receiver = true;
      return 0;  // makes curl end the transfer
    }
    return length;
  }
  transfer.response.body.append(chunk);
  return length;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  // For " ok\r\n" the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* user) {
  auto& headers = static_cast<Transfer*>(user)->response.headers;
  const std::size_t length = size * count;
  const std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    headers.clear();  // a new answer after a redirect or a 100 Continue
    return length;
  }
  // Splits at the first colon only, so a value such as 10:30 stays whole. The blank line that ends
  // the headers has no colon and is skipped.
  const auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    headers.push_back(
        {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
  }
  return length;
}

std::expected<HeaderList, HttpError> build_header_list(const std::vector<HttpHeader>& headers) {
  HeaderList list;
  // A large body would otherwise wait for a 100 Continue many servers never send.
  list.reset(curl_slist_append(nullptr, "Expect:"));
  for (const HttpHeader& header : headers) {
    if (!is_safe_header(header)) {
      return std::unexpected(HttpError{HttpErrorKind::other, "invalid request header"});
    }
    const std::string line = header.name + ": " + header.value;
    // Curl copies the line, so the local string may go. On failure it returns null and leaves the
    // old list intact, still owned by `list`.
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (longer == nullptr) {
      return std::unexpected(HttpError{HttpErrorKind::other, "out of memory"});
    }
    // Appending returns the same head pointer, so the old ownership must be released first; a
    // plain reset would free the list it is about to hold.
    list.release();
    list.reset(longer);
  }
  return list;
}

// Expects a new or reset handle, as it sets only what differs from the defaults. Curl keeps a
// pointer to the body without copying it, so the request must outlive the transfer.
void set_method_and_body(CURL* handle, const HttpRequest& request) {
  if (request.method == "GET") {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    return;
  }
  if (request.method == "HEAD") {
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    return;
  }
  // Every other method sends its body, an empty one with Content-Length: 0.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
  // With an explicit size curl does not look for a terminating NUL, so binary bodies go out whole.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                   static_cast<curl_off_t>(request.body.size()));
  // Setting the post fields already makes the request a POST; other methods, such as PUT, replace
  // just the method name.
  if (request.method != "POST") {
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
}

}  // namespace

// One client: its time-outs, the DNS and TLS-session cache shared by its transfers, and the
// idle handles that keep its live connections. Connections are kept per handle rather than in
// the share object, because libcurl's shared connection cache is not safe across threads.
class HttpPool {
 public:
  explicit HttpPool(HttpTimeouts timeouts) : timeouts_(timeouts) {
    ensure_curl_initialised();
    share_ = curl_share_init();
    if (share_ == nullptr ||
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &HttpPool::lock) != CURLSHE_OK ||
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &HttpPool::unlock) != CURLSHE_OK ||
        curl_share_setopt(share_, CURLSHOPT_USERDATA, this) != CURLSHE_OK ||
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK ||
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK) {
      fail_setup("curl_share_init");
    }
  }
  // Curl holds `this` as the user data of the lock callbacks, so a pool must stay at its address.
  HttpPool(const HttpPool&) = delete;
  HttpPool& operator=(const HttpPool&) = delete;

  HttpTimeouts timeouts() const { return timeouts_; }

  std::expected<HttpResponse, HttpError> send(const HttpRequest& request);

 private:
  // Each kind of shared data has its own mutex, so a DNS lookup does not wait for a TLS-session
  // access. Readers lock exclusively too.
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<HttpPool*>(user)->locks_[static_cast<std::size_t>(data)].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<HttpPool*>(user)->locks_[static_cast<std::size_t>(data)].unlock();
  }

  CURL* take_handle();
  void give_back(CURL* handle);
  void configure(CURL* handle, const HttpRequest& request, curl_slist* headers, Transfer& transfer,
                 char* error_text) const;

  HttpTimeouts timeouts_;
  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
  std::mutex idle_mutex_;
  std::vector<CURL*> idle_;
};

CURL* HttpPool::take_handle() {
  {
    std::lock_guard lock(idle_mutex_);
    if (!idle_.empty()) {
      CURL* handle = idle_.back();
      idle_.pop_back();
      // Also drops the options that still point into the previous send's finished stack frame.
      curl_easy_reset(handle);  // keeps the handle's live connections
      return handle;
    }
  }
  return curl_easy_init();
}

// Keeps up to kMaxIdleHandles handles for reuse; a further one is destroyed, which closes its
// connections. That happens outside the lock, so other threads need not wait for it.
void HttpPool::give_back(CURL* handle) {
  {
    std::lock_guard lock(idle_mutex_);
    if (idle_.size() < kMaxIdleHandles) {
      idle_.push_back(handle);
      return;
    }
  }
  curl_easy_cleanup(handle);
}

// The handle stores raw pointers to the headers, the transfer, the error buffer and the request's
// body, so all of them must live until curl_easy_perform returns.
void HttpPool::configure(CURL* handle, const HttpRequest& request, curl_slist* headers,
                         Transfer& transfer, char* error_text) const {
  milliseconds total = timeouts_.total;
  // A request can shorten the pool's limit but not extend it: against a total of 60 seconds,
  // asking for 5 gives 5 and asking for 300 gives 60.
  if (request.timeout && *request.timeout < total) {
    total = *request.timeout;
  }
  curl_easy_setopt(handle, CURLOPT_SHARE, share_);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // required when many threads use curl
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects get the same limit as the first URL, so a server cannot send the client on to
  // another scheme.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &on_body_data);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &on_header_line);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  set_method_and_body(handle, request);
}

// Method and headers are checked before a handle is taken, so those early returns have nothing to
// give back. An HTTP error status is still a response; only a failed transfer becomes an
// HttpError.
std::expected<HttpResponse, HttpError> HttpPool::send(const HttpRequest& request) {
  if (!is_token(request.method)) {
    return std::unexpected(HttpError{HttpErrorKind::other, "invalid request method"});
  }
  auto headers = build_header_list(request.headers);
  if (!headers) {
    return std::unexpected(headers.error());
  }
  CURL* handle = take_handle();
  if (handle == nullptr) {
    return std::unexpected(HttpError{HttpErrorKind::other, "out of memory"});
  }
  Transfer transfer;
  transfer.handle = handle;
  transfer.on_body = &request.on_body;
  std::array<char, CURL_ERROR_SIZE> error_text{};
  configure(handle, request, headers->get(), transfer, error_text.data());

  const CURLcode code = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // Must follow the status query: once returned, the handle may be taken and reset by another
  // thread. The response and error text are locals and stay readable.
  give_back(handle);

  // A stop asked for by the body handler counts as success and returns the status and headers
  // received so far.
  if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.stopped_by_receiver)) {
    std::string message = curl_easy_strerror(code);
    // The buffer starts zeroed, so an empty one means curl gave no detail beyond the general
    // message.
    if (error_text[0] != '\0') {
      message += ": ";
      message += error_text.data();
    }
    return std::unexpected(HttpError{error_kind(code), std::move(message)});
  }
  transfer.response.status = static_cast<int>(status);
  return std::move(transfer.response);
}

// Returns the first match when a header is repeated. The view points into this response and is
// valid only while the response lives unchanged.
std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
  for (const HttpHeader& entry : headers) {
    if (equal_ignoring_case(entry.name, name)) {
      return entry.value;
    }
  }
  return std::nullopt;
}

std::expected<HttpResponse, HttpError> HttpClient::send(const HttpRequest& request) const {
  return pool_->send(request);
}

HttpTimeouts HttpClient::timeouts() const {
  return pool_->timeouts();
}

// Each pool is built on first use and lives as long as the process: requests may still be
// running on other threads while static objects are destroyed at exit.
HttpClient long_http_client() {
  static HttpPool* const pool = new HttpPool(kLongTimeouts);
  return HttpClient(*pool);
}

HttpClient short_http_client() {
  static HttpPool* const pool = new HttpPool(kShortTimeouts);
  return HttpClient(*pool);
}

HttpClient general_http_client() {
  static HttpPool* const pool = new HttpPool(kGeneralTimeouts);
  return HttpClient(*pool);
}

// Uses the same pool as general_http_client, so both share idle connections and caches.
HttpClient shared_http_client() {
  return general_http_client();
}

}  // namespace mirevast::http
