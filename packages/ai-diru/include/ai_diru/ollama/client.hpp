#pragma once
// Requests to a local Ollama server and the reading of its answers. Every failure to reach the
// server, and every refusal by it, is LocalUnavailable: the server works or it does not.

#include <expected>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai_diru/ai_error.hpp"
#include "ai_diru/chat.hpp"
#include "ai_diru/chat_stream.hpp"
#include "ai_diru/log_sink.hpp"
#include "ai_diru/provider_http.hpp"

namespace mirevast::ai {

// Plain HTTP to the local machine; the settings' list of local models uses it too.
inline constexpr std::string_view kOllamaBaseUrl = "http://127.0.0.1:11434";

namespace ollama {

struct ModelInfo {
  std::string name;
};

struct TagsResponse {
  std::vector<ModelInfo> models;
};

// The reply of /api/tags: "models" absent is an empty list; null, or an entry without
// "name", is unreadable.
std::expected<TagsResponse, std::string> parse_tags_response(std::string_view body);

// The names of the installed models, in the server's order.
std::future<std::expected<std::vector<std::string>, AiError>> list_models(
    const net::HttpClient& client, std::string_view base_url, const LogSink& log);

// Logs the transport failure at debug level and answers LocalUnavailable.
AiError ollama_unavailable_error(const net::HttpError& failure, const LogSink& log);

// The /api/chat body: {"model", "messages", "tools" when any, "stream": true}; the
// temperature is not sent.
std::string chat_body(ChatRequest request);

// One line of the chat reply: its text, its tool calls, and Done on the closing line; or one
// error item.
ChatStreamResults parse_stream_line(std::string_view line);

// Sends the chat request; the stream is there once the server has accepted it.
std::expected<ChatStream, AiError> start_chat(const net::HttpClient& client,
                                              std::string_view base_url, ChatRequest request,
                                              const LogSink& log);

}  // namespace ollama
}  // namespace mirevast::ai
