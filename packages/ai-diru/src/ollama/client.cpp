/*
 * Talks to an Ollama server: lists its models from /api/tags and streams chats from /api/chat.
 * Both paths turn a failed connection or a status outside 2xx into LocalUnavailable. The model
 * list is read whole and then parsed, while a chat answer is handed on as a stream that
 * LineMapping reads line by line.
 */
#include "ai_diru/ollama/client.hpp"

#include <fmt/core.h>

#include <array>

#include "base/try.hpp"
#include "json_read.hpp"
#include "net/ndjson_reader.hpp"
#include "stream/framed_stream.hpp"
#include "wire_json.hpp"

namespace mirevast::ai::ollama {

namespace {

constexpr std::string_view kTarget = "ai_diru::ollama::client";

bool is_success(int status) {
  return status >= 200 && status <= 299;
}

std::expected<ModelInfo, std::string> read_model_info(const Json& entry) {
  MIREVAST_TRY(auto name, required_string(entry, "name"));
  // Only the name is read; other members of the entry are ignored.
  return ModelInfo{*name};
}

std::expected<std::vector<std::string>, AiError> fetch_model_names(const net::HttpClient& client,
                                                                   std::string_view base_url,
                                                                   const LogSink& log) {
  auto response = client.open(provider_get(fmt::format("{}/api/tags", base_url)));
  if (!response) {
    return std::unexpected(ollama_unavailable_error(response.error(), log));
  }
  // The refusal's body is neither read nor logged.
  if (!is_success(response->status())) {
    return std::unexpected(AiError::of(AiErrorKind::LocalUnavailable));
  }
  const auto unreadable = [](std::string_view why) {
    return std::unexpected(
        AiError::unknown(fmt::format("failed to parse Ollama /api/tags response: {}", why)));
  };
  const auto body = response->read_to_string();
  // Only an oversized body has its own kind; any other read failure is reported like a parse
  // failure, with its message as the reason.
  if (!body && body.error().kind == net::HttpErrorKind::too_large) {
    return std::unexpected(AiError::of(AiErrorKind::AnswerTooLarge));
  }
  if (!body) {
    return unreadable(body.error().message);
  }
  auto tags = parse_tags_response(*body);
  if (!tags) {
    return unreadable(tags.error());
  }
  std::vector<std::string> names;
  names.reserve(tags->models.size());
  for (auto& model : tags->models) {
    names.push_back(std::move(model.name));
  }
  return names;
}

// Ollama's frames are the lines of the body.
struct LineMapping {
  // Held by value because the mapping lives on in the stream after start_chat, and its reference
  // to the sink, are gone.
  LogSink log;

  ChatStreamResults map(std::string_view line) const { return parse_stream_line(line); }
  AiError transport_failure(const net::HttpError& failure) const {
    return ollama_unavailable_error(failure, log);
  }
};

}  // namespace

std::expected<TagsResponse, std::string> parse_tags_response(std::string_view body) {
  MIREVAST_TRY(auto document, parse_provider_json(body));
  if (!document.is_object()) {
    return std::unexpected(wrong_type("tags response", "an object"));
  }
  TagsResponse tags;
  const Json* models = find_member(document, "models");
  // An answer without models means an empty list, while models set to null is refused as a wrong
  // type.
  if (models == nullptr) {
    return tags;
  }
  if (!models->is_array()) {
    return std::unexpected(wrong_type("models", "an array"));
  }
  for (const Json& entry : *models) {
    // One entry without a proper name refuses the whole list, so callers never get a partial one.
    MIREVAST_TRY(auto model, read_model_info(entry));
    tags.models.push_back(std::move(model));
  }
  return tags;
}

std::future<std::expected<std::vector<std::string>, AiError>> list_models(
    const net::HttpClient& client, std::string_view base_url, const LogSink& log) {
  // Nothing is sent until the future is waited on. The lambda holds references to client and log
  // and a view of base_url, so all three must outlive that wait.
  return std::async(std::launch::deferred,
                    [&client, base_url, &log] { return fetch_model_names(client, base_url, log); });
}

// The failure's text goes to the debug log alone; the caller sees just the kind. LineMapping uses
// this too, so a connection lost in mid-answer looks the same as one never made.
AiError ollama_unavailable_error(const net::HttpError& failure, const LogSink& log) {
  const std::array fields{LogField{"error", failure.message}};
  log.emit(LogLevel::debug, kTarget, "Ollama request failed to connect", fields);
  return AiError::of(AiErrorKind::LocalUnavailable);
}

std::string chat_body(ChatRequest request) {
  OrderedJson body;
  body["model"] = std::move(request.model);
  body["messages"] = wire_messages_json(std::move(request.messages), ToolWire::ollama);
  // The tools member is left out altogether when there are none, rather than sent as an empty
  // array.
  if (!request.tools.empty()) {
    body["tools"] = function_tools_json(request.tools);
  }
  // Asks for the answer in pieces, one JSON document per line, which is what the NdjsonReader in
  // start_chat splits.
  body["stream"] = true;
  return body.dump();
}

std::expected<ChatStream, AiError> start_chat(const net::HttpClient& client,
                                              std::string_view base_url, ChatRequest request,
                                              const LogSink& log) {
  // The request is moved into its JSON body here and must not be used afterwards.
  auto response = client.open(
      provider_json_post(fmt::format("{}/api/chat", base_url), {}, chat_body(std::move(request))));
  if (!response) {
    return std::unexpected(ollama_unavailable_error(response.error(), log));
  }
  if (!is_success(response->status())) {
    return std::unexpected(AiError::of(AiErrorKind::LocalUnavailable));
  }
  return make_framed_stream<net::NdjsonReader>(std::move(*response), LineMapping{log});
}

}  // namespace mirevast::ai::ollama
