/*
 * Builds the headers and JSON bodies for the Anthropic API and hands the requests to the shared
 * hosted-call helpers. start_messages serializes the ChatRequest with messages_body, posts it and
 * passes an EventMapping along, whose map sends each good frame on to parse_stream_event. The
 * counters in that mapping carry state from one event to the next, so a mapping belongs to a
 * single stream. check_key sends the same headers with a GET, and both calls pass
 * anthropic_error_from_status for turning a refusal into an AiError.
 */
#include "ai_diru/anthropic/client.hpp"

#include <fmt/core.h>

#include "hosted_call.hpp"
#include "net/status_text.hpp"
#include "wire_json.hpp"

namespace mirevast::ai::anthropic {

namespace {

constexpr std::string_view kTarget = "ai_diru::anthropic::client";

// Copies the key into an owned string, so the returned headers do not depend on the caller's view.
ProviderKey key_headers(std::string_view api_key) {
  return {net::SecretHeader{"x-api-key", std::string(api_key)},
          {{"anthropic-version", std::string(kApiVersion)}}};
}

// The event stream of one message; message_stop gives the Done item that marks its end.
struct EventMapping {
  StreamCounters counters;

  // A frame that could not be read becomes a Network error item; nullopt means that this event has
  // nothing to pass on.
  std::optional<ChatStreamResult> map(const net::SseResult& frame) {
    if (!frame) {
      return std::unexpected(AiError::network(frame.error()));
    }
    return parse_stream_event(*frame, counters);
  }
  AiError transport_failure(const net::HttpError& failure) const {
    return sse_transport_failure(failure);
  }
};

// Plain text stays a string; calls and results become blocks: results first, then the text,
// then the calls.
OrderedJson message_content_json(ChatMessage message) {
  if (message.tool_calls.empty() && message.tool_results.empty()) {
    return std::move(message.content);
  }
  OrderedJson blocks = OrderedJson::array();
  for (auto& result : message.tool_results) {
    blocks.push_back({{"type", "tool_result"},
                      {"tool_use_id", std::move(result.call_id)},
                      {"content", std::move(result.content)}});
  }
  // Empty text gets no block: a message with one call and no text becomes a list holding just the
  // tool_use block.
  if (!message.content.empty()) {
    blocks.push_back({{"type", "text"}, {"text", std::move(message.content)}});
  }
  for (auto& call : message.tool_calls) {
    blocks.push_back({{"type", "tool_use"},
                      {"id", std::move(call.id)},
                      {"name", std::move(call.name)},
                      {"input", object_json(call.input_json)}});
  }
  return blocks;
}

OrderedJson tools_json(const std::vector<ChatTool>& tools) {
  OrderedJson wire = OrderedJson::array();
  for (const ChatTool& tool : tools) {
    wire.push_back({{"name", tool.name},
                    {"description", tool.description},
                    {"input_schema", object_json(tool.parameters_json)}});
  }
  return wire;
}

}  // namespace

std::string messages_body(ChatRequest request) {
  std::string system;
  bool has_system = false;
  OrderedJson messages = OrderedJson::array();
  for (auto& message : request.messages) {
    if (message.role == ChatRole::System) {
      // The flag decides on the separator, not whether system is empty: "A" and "B" give "A\n\nB",
      // while an empty first message and "B" give "\n\nB".
      system += has_system ? "\n\n" : "";
      system += message.content;
      has_system = true;
      continue;
    }
    // System messages have left the loop body by now, so the role is user or assistant.
    const std::string_view role = role_wire_name(message.role);
    messages.push_back({{"role", role}, {"content", message_content_json(std::move(message))}});
  }
  OrderedJson body;
  body["model"] = std::move(request.model);
  body["max_tokens"] = kMaxTokens;
  // One System message is enough for the field to be sent, even if its text is empty.
  if (has_system) {
    body["system"] = std::move(system);
  }
  body["messages"] = std::move(messages);
  if (!request.tools.empty()) {
    body["tools"] = tools_json(request.tools);
  }
  body["stream"] = true;
  // Tests for presence, not value, so a temperature of 0 is still sent.
  if (request.temperature) {
    body["temperature"] = float_json(*request.temperature);
  }
  return body.dump();
}

AiError anthropic_error_from_transport(const net::HttpError& failure) {
  return hosted_error_from_transport(failure);
}

std::expected<void, AiError> check_key(const net::HttpClient& client, std::string_view base_url,
                                       std::string_view api_key) {
  // The path brings its own slash, so base_url must not end in one.
  return check_hosted_key(client,
                          provider_get(fmt::format("{}/models", base_url), key_headers(api_key)),
                          &anthropic_error_from_status);
}

std::expected<ChatStream, AiError> start_messages(const net::HttpClient& client,
                                                  std::string_view base_url,
                                                  std::string_view api_key, ChatRequest request,
                                                  const LogSink& log) {
  const net::HttpRequest http =
      provider_json_post(fmt::format("{}/messages", base_url), key_headers(api_key),
                         messages_body(std::move(request)));
  const RefusalLog refusal{kTarget, "Anthropic messages request failed", &net::http_status_text};
  // A fresh mapping starts each stream with zero token counts and no open tool call.
  return start_hosted_stream(client, http, &anthropic_error_from_status, log, refusal,
                             EventMapping{});
}

}  // namespace mirevast::ai::anthropic
