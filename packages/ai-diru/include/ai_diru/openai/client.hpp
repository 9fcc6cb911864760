#pragma once
// Requests to the OpenAI API and the reading of its streamed chat completions.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ai_diru/ai_error.hpp"
#include "ai_diru/chat.hpp"
#include "ai_diru/chat_stream.hpp"
#include "ai_diru/log_sink.hpp"
#include "ai_diru/provider_http.hpp"

namespace mirevast::ai {

inline constexpr std::string_view kOpenAiBaseUrl = "https://api.openai.com/v1";

namespace openai {

// {"model", "messages", "tools" when any, "stream": true, "stream_options":
// {"include_usage": true}, "temperature" when given}, compact.
std::string chat_completion_body(ChatRequest request);

// The tool call fragments of one answer, joined per index until the answer is whole.
struct ToolCallFragments {
  struct Call {
    std::string id;
    std::string name;
    std::string arguments;
  };
  std::map<std::uint32_t, Call> calls;
};

// The data of one event: its text; the joined tool calls once the choice finishes (or the
// usage or "[DONE]" arrives); Done with the usage. Or one error item.
ChatStreamResults parse_stream_chunk(std::string_view data, ToolCallFragments& fragments);

AiError openai_error_from_status(std::uint16_t status, std::string_view body);
AiError openai_error_from_transport(const net::HttpError& failure);

// GET /models with the key.
std::expected<void, AiError> check_key(const net::HttpClient& client, std::string_view base_url,
                                       std::string_view api_key);

// POST /chat/completions; the stream is there once the service has accepted the request.
std::expected<ChatStream, AiError> start_chat_completions(const net::HttpClient& client,
                                                          std::string_view base_url,
                                                          std::string_view api_key,
                                                          ChatRequest request, const LogSink& log);

}  // namespace openai
}  // namespace mirevast::ai
