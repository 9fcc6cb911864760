#pragma once
// What the two hosted providers (OpenAI, Anthropic) share: the key check, the opening of an
// answer stream, and the mapping of failures before a stream exists.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "ai_diru/ai_error.hpp"
#include "ai_diru/chat_stream.hpp"
#include "ai_diru/log_sink.hpp"
#include "ai_diru/provider_http.hpp"
#include "net/sse_reader.hpp"
#include "stream/framed_stream.hpp"

namespace mirevast::ai {

// A time-out or a failed connection is Network; anything else (a refused header value among
// them) is Unknown. Both carry the HTTP layer's text.
AiError hosted_error_from_transport(const net::HttpError& failure);

// The status rules once the message of the error envelope (or the whole body) is known.
// quota_exhausted turns a 429 into QuotaExceeded.
AiError hosted_error_from_status(std::uint16_t status, std::string message, bool quota_exhausted);

using StatusMapping = AiError (*)(std::uint16_t status, std::string_view body);

// Any 2xx succeeds without reading the body. Nothing is logged.
std::expected<void, AiError> check_hosted_key(const net::HttpClient& client,
                                              const net::HttpRequest& request,
                                              StatusMapping map_status);

struct RefusalLog {
  std::string_view target;
  std::string_view message;
  std::string (*status_field)(std::uint16_t status);
};

// Sends the chat request and hands back the response once its status is a 2xx. A refusal is
// logged once at warn with its status and its body, redacted and capped.
std::expected<net::HttpStream, AiError> open_hosted_stream(const net::HttpClient& client,
                                                           const net::HttpRequest& request,
                                                           StatusMapping map_status,
                                                           const LogSink& log,
                                                           const RefusalLog& refusal);

// The answer stream of an accepted chat request: its body as server-sent events, each read
// by mapping.
template <class Mapping>
std::expected<ChatStream, AiError> start_hosted_stream(const net::HttpClient& client,
                                                       const net::HttpRequest& request,
                                                       StatusMapping map_status, const LogSink& log,
                                                       const RefusalLog& refusal, Mapping mapping) {
  auto response = open_hosted_stream(client, request, map_status, log, refusal);
  if (!response) {
    return std::unexpected(std::move(response.error()));
  }
  return make_framed_stream<net::SseReader>(std::move(*response), std::move(mapping));
}

// A broken event stream reaches the caller as a Network item.
inline AiError sse_transport_failure(const net::HttpError& failure) {
  return AiError::network("Transport error: " + failure.message);
}

}  // namespace mirevast::ai
