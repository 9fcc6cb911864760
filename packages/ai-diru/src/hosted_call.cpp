/*
 * Opens requests to the hosted providers and sorts what goes wrong into AiError kinds. A request
 * that gets no response goes through hosted_error_from_transport; one answered outside 2xx has its
 * body read by body_text and passed to the caller's map_status. The body of a 2xx answer is left
 * unread, so that a stream can start at its first byte.
 */
#include "hosted_call.hpp"

#include <array>

namespace mirevast::ai {

namespace {

bool is_success(int status) {
  return status >= 200 && status <= 299;
}

// A refusal is read for its message only: what lies past the first MiB is dropped, and a body
// that cannot be read counts as empty.
std::string body_text(net::HttpStream& response) {
  std::string body;
  while (body.size() < net::kProviderRefusalLimit) {
    // A failure midway also discards the chunks already gathered.
    auto chunk = response.next_chunk();
    if (!chunk) {
      return {};
    }
    if (!*chunk) {
      break;
    }
    body.append(**chunk);
  }
  // The last chunk may run past the limit, so the surplus is cut here.
  return body.substr(0, net::kProviderRefusalLimit);
}

}  // namespace

AiError hosted_error_from_transport(const net::HttpError& failure) {
  if (failure.kind == net::HttpErrorKind::too_large) {
    return AiError::of(AiErrorKind::AnswerTooLarge);
  }
  // A deadline is kept apart from a timeout: the first becomes AnswerTooSlow, the second a Network
  // error.
  if (failure.kind == net::HttpErrorKind::deadline) {
    return AiError::of(AiErrorKind::AnswerTooSlow);
  }
  if (failure.kind == net::HttpErrorKind::timeout || failure.kind == net::HttpErrorKind::connect) {
    return AiError::network(failure.message);
  }
  return AiError::unknown(failure.message);
}

AiError hosted_error_from_status(std::uint16_t status, std::string message, bool quota_exhausted) {
  if (status == 401) {
    return AiError::of(AiErrorKind::InvalidApiKey);
  }
  if (status == 429) {
    return AiError::of(quota_exhausted ? AiErrorKind::QuotaExceeded : AiErrorKind::RateLimited);
  }
  // So 503 is a server error that keeps its status and message, while 404 falls through to
  // Unknown.
  if (status >= 500 && status <= 599) {
    return AiError::server(status, std::move(message));
  }
  return AiError::unknown(std::move(message));
}

std::expected<void, AiError> check_hosted_key(const net::HttpClient& client,
                                              const net::HttpRequest& request,
                                              StatusMapping map_status) {
  auto response = client.open(request);
  if (!response) {
    return std::unexpected(hosted_error_from_transport(response.error()));
  }
  if (is_success(response->status())) {
    return {};
  }
  return std::unexpected(
      map_status(static_cast<std::uint16_t>(response->status()), body_text(*response)));
}

std::expected<net::HttpStream, AiError> open_hosted_stream(const net::HttpClient& client,
                                                           const net::HttpRequest& request,
                                                           StatusMapping map_status,
                                                           const LogSink& log,
                                                           const RefusalLog& refusal) {
  auto response = client.open(request);
  if (!response) {
    return std::unexpected(hosted_error_from_transport(response.error()));
  }
  const auto status = static_cast<std::uint16_t>(response->status());
  if (is_success(status)) {
    return std::move(*response);
  }
  // The body can be taken from the response only once, and both the log and the mapping need it.
  // The mapping gets it as read, not the loggable form.
  const std::string body = body_text(*response);
  const std::string status_field = refusal.status_field(status);
  const std::string logged_body = loggable_body(log, body);
  const std::array fields{LogField{"status", status_field}, LogField{"body", logged_body}};
  log.emit(LogLevel::warn, refusal.target, refusal.message, fields);
  return std::unexpected(map_status(status, body));
}

}  // namespace mirevast::ai
