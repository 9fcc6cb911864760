#pragma once
// One request on a multi handle of its own, driven by the thread that wants its next bytes.
// The idle limit is checked here rather than with libcurl's low-speed limit: the clock only runs
// while a reader waits, so a consumer that pauses between chunks never trips it. Redirects are
// followed here, leg by leg, so that each new address is checked before anything is sent to it.
// The body limit is checked twice: on the announced length (libcurl refuses it before the body)
// and on every arriving piece, since a chunked or lying answer announces nothing true.

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/connection_pool.hpp"
#include "net/http_client.hpp"

namespace mirevast::net {

// Where a request's legs may go besides the client's own rules.
struct AddressRules {
  bool https_only = false;    // https_to_any_host
  bool holds_secret = false;  // net/secret_destination.hpp
};

class Transfer {
 public:
  Transfer(std::shared_ptr<ConnectionPool> pool, HttpTimeouts timeouts);
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer();

  // Sends the request and waits for the final answer's status and headers.
  std::expected<void, HttpError> start(const HttpRequest& request);

  int status() const { return status_; }
  const HttpHeaders& headers() const { return headers_; }

  std::expected<std::optional<std::string_view>, HttpError> next_chunk();
  std::expected<BodyWait, HttpError> next_chunk_within(std::chrono::milliseconds wait);

 private:
  // What one leg of a redirect chain sends.
  struct Leg {
    std::string method;
    std::string url;
    std::string body;
  };

  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);

  std::expected<void, HttpError> begin_leg(const Leg& leg);
  std::expected<std::optional<Leg>, HttpError> next_leg(const Leg& leg, int hops) const;
  void end_leg();
  // Drives the transfer until `ready`, its end, or `give_up` (when given) has passed.
  std::expected<void, HttpError> pump_until(
      bool (Transfer::*ready)() const,
      std::optional<std::chrono::steady_clock::time_point> give_up = std::nullopt);
  bool has_status() const { return status_ != 0; }
  bool has_body() const { return !received_.empty(); }
  void collect_finished();
  std::optional<std::chrono::milliseconds> remaining_total() const;
  HttpError stop_idle();
  HttpError failure() const;

  std::shared_ptr<ConnectionPool> pool_;
  HttpTimeouts timeouts_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  const HttpRequest* request_ = nullptr;  // only while start() runs
  AddressRules rules_;
  curl_slist* connect_to_ = nullptr;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* header_lines_ = nullptr;
  bool attached_ = false;
  std::string request_body_;  // libcurl reads it in place while sending
  std::array<char, CURL_ERROR_SIZE> error_buffer_{};

  int status_ = 0;
  HttpHeaders headers_;
  std::uint64_t body_limit_ = 0;
  std::uint64_t body_bytes_ = 0;  // of this leg
  bool too_large_ = false;
  std::uint64_t bytes_seen_ = 0;  // headers and body, to tell a stall from slow progress
  std::string received_;          // body bytes not yet handed out
  std::string delivered_;         // the chunk last handed out
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
  bool failure_reported_ = false;
};

}  // namespace mirevast::net
