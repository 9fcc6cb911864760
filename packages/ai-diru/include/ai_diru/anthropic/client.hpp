#pragma once
// Requests to the Anthropic API and the reading of its streamed messages.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ai_diru/ai_error.hpp"
#include "ai_diru/chat.hpp"
#include "ai_diru/chat_stream.hpp"
#include "ai_diru/log_sink.hpp"
#include "ai_diru/provider_http.hpp"

namespace mirevast::ai {

inline constexpr std::string_view kAnthropicBaseUrl = "https://api.anthropic.com/v1";

namespace anthropic {

inline constexpr std::string_view kApiVersion = "2023-06-01";
inline constexpr std::uint32_t kMaxTokens = 4096;

// {"model", "max_tokens", "system" when any System message, "messages", "tools" when any,
// "stream": true, "temperature" when given}, compact. System messages are joined with
// "\n\n"; a message with tool calls or results has a list of blocks for its content.
std::string messages_body(ChatRequest request);

// What one stream has read so far: the token counts message_start and message_delta set, and
// the tool_use block being read.
struct StreamCounters {
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  std::optional<ChatStreamItem::ToolCall> open_call;
};

// The data of one event: nothing, an item, or an error item.
std::optional<ChatStreamResult> parse_stream_event(std::string_view data, StreamCounters& counters);

AiError anthropic_error_from_status(std::uint16_t status, std::string_view body);
AiError anthropic_error_from_transport(const net::HttpError& failure);

// GET /models with the key and version headers.
std::expected<void, AiError> check_key(const net::HttpClient& client, std::string_view base_url,
                                       std::string_view api_key);

// POST /messages; the stream is there once the service has accepted the request.
std::expected<ChatStream, AiError> start_messages(const net::HttpClient& client,
                                                  std::string_view base_url,
                                                  std::string_view api_key, ChatRequest request,
                                                  const LogSink& log);

}  // namespace anthropic
}  // namespace mirevast::ai
