/*
 * Builds the requests for OpenAI's key check and chat completions and hands them to the
 * hosted-call helpers along with the matching error readers. ChunkMapping links the shared stream
 * to parse_stream_chunk: it keeps tool call fragments from frame to frame and remembers the end
 * marker. That memory decides whether the end of the body counts as a cut-off.
 */
#include "ai_diru/openai/client.hpp"

#include <fmt/core.h>

#include "hosted_call.hpp"
#include "wire_json.hpp"

namespace mirevast::ai::openai {

namespace {

constexpr std::string_view kTarget = "ai_diru::openai::client";
constexpr std::string_view kDoneMarker = "[DONE]";

std::string status_number(std::uint16_t status) {
  return fmt::format("{}", status);
}

ProviderKey key_headers(std::string_view api_key) {
  return {net::SecretHeader{"Authorization", fmt::format("Bearer {}", api_key)}, {}};
}

// The event stream of one completion. "[DONE]" is the service's end marker.
struct ChunkMapping {
  bool done_marker_seen = false;
  ToolCallFragments fragments;

  // A failed frame becomes a network error. The marker frame is noted and still passed on, since
  // parse_stream_chunk then releases the calls it holds; it gives no Done item, so the flag is
  // what tells the stream that the answer is whole.
  ChatStreamResults map(const net::SseResult& frame) {
    if (!frame) {
      return {ChatStreamResult(std::unexpected(AiError::network(frame.error())))};
    }
    if (*frame == kDoneMarker) {
      done_marker_seen = true;
    }
    return parse_stream_chunk(*frame, fragments);
  }
  AiError transport_failure(const net::HttpError& failure) const {
    return sse_transport_failure(failure);
  }
  bool end_marker_seen() const { return done_marker_seen; }
};

}  // namespace

std::string chat_completion_body(ChatRequest request) {
  OrderedJson body;
  body["model"] = std::move(request.model);
  body["messages"] = wire_messages_json(std::move(request.messages), ToolWire::openai);
  // The member is left out rather than sent as an empty list.
  if (!request.tools.empty()) {
    body["tools"] = function_tools_json(request.tools);
  }
  body["stream"] = true;
  // Asks for the closing usage chunk; parse_stream_chunk makes its Done item from that chunk
  // alone, so without this option no token counts would arrive.
  body["stream_options"] = {{"include_usage", true}};
  if (request.temperature) {
    body["temperature"] = float_json(*request.temperature);
  }
  return body.dump();
}

AiError openai_error_from_transport(const net::HttpError& failure) {
  return hosted_error_from_transport(failure);
}

std::expected<void, AiError> check_key(const net::HttpClient& client, std::string_view base_url,
                                       std::string_view api_key) {
  return check_hosted_key(client,
                          provider_get(fmt::format("{}/models", base_url), key_headers(api_key)),
                          &openai_error_from_status);
}

std::expected<ChatStream, AiError> start_chat_completions(const net::HttpClient& client,
                                                          std::string_view base_url,
                                                          std::string_view api_key,
                                                          ChatRequest request, const LogSink& log) {
  const net::HttpRequest http =
      provider_json_post(fmt::format("{}/chat/completions", base_url), key_headers(api_key),
                         chat_completion_body(std::move(request)));
  const RefusalLog refusal{kTarget, "OpenAI chat completions request failed", &status_number};
  return start_hosted_stream(client, http, &openai_error_from_status, log, refusal, ChunkMapping{});
}

}  // namespace mirevast::ai::openai
