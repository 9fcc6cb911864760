// The records OpenAI answers with: stream chunks and error envelopes.

#include <fmt/core.h>

#include "ai_diru/openai/client.hpp"
#include "base/try.hpp"
#include "hosted_call.hpp"
#include "json_read.hpp"

namespace mirevast::ai::openai {

namespace {

struct ErrorEnvelope {
  std::string message;
  std::optional<std::string> code;
};

std::expected<ErrorEnvelope, std::string> read_error_envelope(const Json& document) {
  MIREVAST_TRY(auto body, required_object(document, "error"));
  MIREVAST_TRY(auto message, required_string(*body, "message"));
  ErrorEnvelope envelope{*message, std::nullopt};
  if (const Json* code = find_member(*body, "code"); code != nullptr && !code->is_null()) {
    if (!code->is_string()) {
      return std::unexpected(wrong_type("code", "a string"));
    }
    envelope.code = code->get<std::string>();
  }
  return envelope;
}

// The first choice's content; empty when it has none. Every choice must be readable.
std::expected<std::string, std::string> first_content(const Json& chunk) {
  const Json* choices = find_member(chunk, "choices");
  if (choices == nullptr) {
    return std::string();
  }
  if (!choices->is_array()) {
    return std::unexpected(wrong_type("choices", "an array"));
  }
  std::string first;
  for (std::size_t i = 0; i < choices->size(); ++i) {
    if (!(*choices)[i].is_object()) {
      return std::unexpected(wrong_type("choice", "an object"));
    }
    const Json* delta = find_member((*choices)[i], "delta");
    if (delta != nullptr && !delta->is_object()) {
      return std::unexpected(wrong_type("delta", "an object"));
    }
    const Json* content = delta == nullptr ? nullptr : find_member(*delta, "content");
    if (content == nullptr || content->is_null()) {
      continue;
    }
    if (!content->is_string()) {
      return std::unexpected(wrong_type("content", "a string"));
    }
    if (i == 0) {
      first = content->get<std::string>();
    }
  }
  return first;
}

std::expected<std::optional<TokenUsage>, std::string> chunk_usage(const Json& chunk) {
  const Json* usage = find_member(chunk, "usage");
  if (usage == nullptr || usage->is_null()) {
    return std::nullopt;
  }
  if (!usage->is_object()) {
    return std::unexpected(wrong_type("usage", "an object"));
  }
  const auto prompt = required_u32(*usage, "prompt_tokens");
  const auto completion = required_u32(*usage, "completion_tokens");
  if (!prompt || !completion) {
    return std::unexpected(!prompt ? prompt.error() : completion.error());
  }
  return TokenUsage{*prompt, *completion};
}

ChatStreamResult unreadable_chunk(std::string_view why) {
  return std::unexpected(
      AiError::unknown(fmt::format("failed to parse OpenAI stream chunk: {}", why)));
}

// An error object in place of a chunk ends the answer; it must not pass for an empty chunk.
bool is_error_object(const Json& document) {
  const Json* error = find_member(document, "error");
  return error != nullptr && !error->is_null() && find_member(document, "choices") == nullptr;
}

ChatStreamResult in_stream_error(const Json& document, std::string_view data) {
  const auto envelope = read_error_envelope(document);
  return std::unexpected(AiError::unknown(envelope ? envelope->message : std::string(data)));
}

}  // namespace

std::optional<ChatStreamResult> parse_stream_chunk(std::string_view data) {
  if (data == "[DONE]") {
    return std::nullopt;
  }
  const auto document = parse_provider_json(data);
  if (!document) {
    return unreadable_chunk(document.error());
  }
  if (!document->is_object()) {
    return unreadable_chunk(wrong_type("chunk", "an object"));
  }
  if (is_error_object(*document)) {
    return in_stream_error(*document, data);
  }
  auto content = first_content(*document);
  const auto usage = chunk_usage(*document);
  if (!content || !usage) {
    return unreadable_chunk(!content ? content.error() : usage.error());
  }
  if (*usage) {
    return ChatStreamItem{ChatStreamItem::Done{*usage}};
  }
  if (content->empty()) {
    return std::nullopt;
  }
  return ChatStreamItem{ChatStreamItem::Text{std::move(*content)}};
}

AiError openai_error_from_status(std::uint16_t status, std::string_view body) {
  const auto document = parse_provider_json(body);
  const auto envelope =
      document ? read_error_envelope(*document) : std::unexpected(document.error());
  if (!envelope) {
    return hosted_error_from_status(status, std::string(body), false);
  }
  return hosted_error_from_status(status, envelope->message,
                                  envelope->code == "insufficient_quota");
}

}  // namespace mirevast::ai::openai
