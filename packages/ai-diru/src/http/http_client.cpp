/*
 * Gives each request its own Transfer: send waits for the status, and the response then pulls body
 * chunks as they are asked for. A refusal status is still a response here, not an error.
 */
#include "ai_diru/http/http_client.hpp"

#include "http/multi_pool.hpp"
#include "http/transfer.hpp"

namespace mirevast::ai {

// These members are defined where Transfer is a complete type, which unique_ptr needs to delete
// it.
HttpResponse::HttpResponse(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpResponse::HttpResponse(HttpResponse&&) noexcept = default;
HttpResponse& HttpResponse::operator=(HttpResponse&&) noexcept = default;
HttpResponse::~HttpResponse() = default;

std::uint16_t HttpResponse::status() const {
  return transfer_->status();
}

std::expected<std::optional<std::string_view>, TransportError> HttpResponse::next_chunk() {
  return transfer_->next_chunk();
}

std::expected<std::string, TransportError> HttpResponse::read_to_string() {
  std::string body;
  while (true) {
    auto chunk = next_chunk();
    if (!chunk) {
      return std::unexpected(std::move(chunk.error()));
    }
    if (!*chunk) {
      return body;
    }
    // The chunk is a view that the next call to next_chunk invalidates, so it is copied at once.
    body.append(**chunk);
  }
}

HttpClient::HttpClient(HttpTimeouts timeouts)
    : pool_(std::make_shared<MultiPool>()), timeouts_(timeouts) {}

std::expected<HttpResponse, TransportError> HttpClient::send(const HttpRequest& request) const {
  // On the heap because libcurl holds the Transfer's address for its callbacks, which must not
  // change when the response is moved.
  auto transfer = std::make_unique<Transfer>(pool_, timeouts_);
  if (auto started = transfer->run_until_status(request); !started) {
    return std::unexpected(std::move(started.error()));
  }
  return HttpResponse(std::move(transfer));
}

HttpClient new_provider_http_client(HttpTimeouts timeouts) {
  return HttpClient(timeouts);
}

}  // namespace mirevast::ai
