#pragma once
// One request on its own multi handle, driven by the thread that wants its next bytes. The
// idle limit is checked here rather than with libcurl's low-speed limit: the clock only runs
// while a reader waits, so a consumer that pauses between chunks never trips it.

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ai_diru/http/http_client.hpp"
#include "http/multi_pool.hpp"

namespace mirevast::ai {

class Transfer {
 public:
  Transfer(std::shared_ptr<MultiPool> pool, HttpTimeouts timeouts);
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer();

  // Sets the request up and waits for its status.
  std::expected<void, TransportError> run_until_status(const HttpRequest& request);

  std::uint16_t status() const { return status_; }

  std::expected<std::optional<std::string_view>, TransportError> next_chunk();

 private:
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);

  std::expected<void, TransportError> configure(const HttpRequest& request);
  std::expected<void, TransportError> pump_until(bool (Transfer::*ready)() const);
  bool has_status() const { return status_ != 0; }
  bool has_body() const { return !received_.empty(); }
  void collect_finished();
  TransportError stop_idle();
  TransportError failure() const;
  void detach();

  std::shared_ptr<MultiPool> pool_;
  HttpTimeouts timeouts_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* header_lines_ = nullptr;
  bool attached_ = false;
  std::string request_body_;  // libcurl reads it in place while sending
  std::array<char, CURL_ERROR_SIZE> error_buffer_{};

  std::uint16_t status_ = 0;
  std::uint64_t bytes_seen_ = 0;  // headers and body, to tell a stall from slow progress
  std::string received_;          // body bytes not yet handed out
  std::string delivered_;         // the chunk last handed out
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
  bool failure_reported_ = false;
};

}  // namespace mirevast::ai
