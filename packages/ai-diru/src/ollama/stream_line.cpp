// The lines of Ollama's chat reply.

#include <fmt/core.h>

#include "ai_diru/ollama/client.hpp"
#include "base/try.hpp"
#include "json_read.hpp"

namespace mirevast::ai::ollama {

namespace {

struct ChatStreamLine {
  std::string content;
  bool done = false;
  std::optional<std::uint32_t> prompt_eval_count;
  std::optional<std::uint32_t> eval_count;
  std::optional<std::string> error;
};

// A member that may be absent or null.
const Json* present(const Json& object, std::string_view name) {
  const Json* member = find_member(object, name);
  return member == nullptr || member->is_null() ? nullptr : member;
}

std::expected<std::optional<std::uint32_t>, std::string> optional_count(const Json& object,
                                                                        std::string_view name) {
  const Json* member = present(object, name);
  if (member == nullptr) {
    return std::nullopt;
  }
  MIREVAST_TRY(auto count, as_u32(*member, name));
  return count;
}

std::expected<std::string, std::string> message_content(const Json& object) {
  const Json* message = present(object, "message");
  if (message == nullptr) {
    return std::string();
  }
  if (!message->is_object()) {
    return std::unexpected(wrong_type("message", "an object"));
  }
  const Json* content = find_member(*message, "content");
  if (content == nullptr) {
    return std::string();
  }
  if (!content->is_string()) {
    return std::unexpected(wrong_type("content", "a string"));
  }
  return content->get<std::string>();
}

std::expected<ChatStreamLine, std::string> read_line(const Json& object) {
  if (!object.is_object()) {
    return std::unexpected(wrong_type("line", "an object"));
  }
  ChatStreamLine line;
  MIREVAST_TRY(auto content, message_content(object));
  line.content = std::move(content);
  if (const Json* done = find_member(object, "done")) {
    if (!done->is_boolean()) {
      return std::unexpected(wrong_type("done", "a boolean"));
    }
    line.done = done->get<bool>();
  }
  auto prompt = optional_count(object, "prompt_eval_count");
  auto eval = optional_count(object, "eval_count");
  if (!prompt || !eval) {
    return std::unexpected(!prompt ? prompt.error() : eval.error());
  }
  line.prompt_eval_count = *prompt;
  line.eval_count = *eval;
  if (const Json* error = present(object, "error")) {
    if (!error->is_string()) {
      return std::unexpected(wrong_type("error", "a string"));
    }
    line.error = error->get<std::string>();
  }
  return line;
}

}  // namespace

std::optional<ChatStreamResult> parse_stream_line(std::string_view text) {
  const auto document = parse_provider_json(text);
  auto line = document ? read_line(*document) : std::unexpected(document.error());
  if (!line) {
    return std::unexpected(
        AiError::unknown(fmt::format("failed to parse Ollama stream line: {}", line.error())));
  }
  if (line->error) {
    return std::unexpected(AiError::unknown(std::move(*line->error)));
  }
  if (line->done) {
    std::optional<TokenUsage> usage;
    if (line->prompt_eval_count && line->eval_count) {
      usage = TokenUsage{*line->prompt_eval_count, *line->eval_count};
    }
    return ChatStreamItem{ChatStreamItem::Done{usage}};
  }
  if (line->content.empty()) {
    return std::nullopt;
  }
  return ChatStreamItem{ChatStreamItem::Text{std::move(line->content)}};
}

}  // namespace mirevast::ai::ollama
