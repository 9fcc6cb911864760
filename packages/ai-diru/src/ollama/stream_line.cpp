// The lines of Ollama's chat reply.

#include <fmt/core.h>

#include "ai_diru/ollama/client.hpp"
#include "base/try.hpp"
#include "json_read.hpp"

namespace mirevast::ai::ollama {

namespace {

// One line reduced to what the answer needs. The counts stay empty when absent or null, so a
// missing count differs from a count of zero.
struct ChatStreamLine {
  std::string content;
  std::vector<ChatStreamItem::ToolCall> tool_calls;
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

// Three outcomes: absent or null gives an empty optional, a readable number its value, and a
// member that as_u32 rejects its error text.
std::expected<std::optional<std::uint32_t>, std::string> optional_count(const Json& object,
                                                                        std::string_view name) {
  const Json* member = present(object, name);
  if (member == nullptr) {
    return std::nullopt;
  }
  MIREVAST_TRY(auto count, as_u32(*member, name));
  return count;
}

// Uses find_member rather than present: absent content is empty text, but an explicit null is an
// error, unlike a null tool_calls.
std::expected<std::string, std::string> message_content(const Json& message) {
  const Json* content = find_member(message, "content");
  if (content == nullptr) {
    return std::string();
  }
  if (!content->is_string()) {
    return std::unexpected(wrong_type("content", "a string"));
  }
  return content->get<std::string>();
}

// {"function": {"name", "arguments": {...}}}; Ollama gives the arguments as an object and no
// id. Absent arguments are none.
std::expected<ChatStreamItem::ToolCall, std::string> read_tool_call(const Json& entry) {
  MIREVAST_TRY(auto function, required_object(entry, "function"));
  MIREVAST_TRY(auto name, required_string(*function, "name"));
  const Json* arguments = present(*function, "arguments");
  if (arguments != nullptr && !arguments->is_object()) {
    return std::unexpected(wrong_type("arguments", "an object"));
  }
  // The id stays empty, and the arguments object is written back to JSON text because the item
  // carries it as a string.
  return ChatStreamItem::ToolCall{"", *name, arguments == nullptr ? "{}" : arguments->dump()};
}

// One unreadable entry fails the whole list; no partial list is returned.
std::expected<std::vector<ChatStreamItem::ToolCall>, std::string> message_tool_calls(
    const Json& message) {
  std::vector<ChatStreamItem::ToolCall> calls;
  const Json* entries = present(message, "tool_calls");
  if (entries == nullptr) {
    return calls;
  }
  if (!entries->is_array()) {
    return std::unexpected(wrong_type("tool_calls", "an array"));
  }
  for (const Json& entry : *entries) {
    MIREVAST_TRY(auto call, read_tool_call(entry));
    calls.push_back(std::move(call));
  }
  return calls;
}

// Both parts are read before line is changed, so a failure leaves it as it was.
std::expected<void, std::string> read_message(const Json& object, ChatStreamLine& line) {
  const Json* message = present(object, "message");
  if (message == nullptr) {
    return {};
  }
  if (!message->is_object()) {
    return std::unexpected(wrong_type("message", "an object"));
  }
  MIREVAST_TRY(auto content, message_content(*message));
  MIREVAST_TRY(auto calls, message_tool_calls(*message));
  line.content = std::move(content);
  line.tool_calls = std::move(calls);
  return {};
}

std::expected<ChatStreamLine, std::string> read_line(const Json& object) {
  if (!object.is_object()) {
    return std::unexpected(wrong_type("line", "an object"));
  }
  ChatStreamLine line;
  MIREVAST_TRY(read_message(object, line));
  // Absent done keeps the default false; null is not a boolean and fails the line.
  if (const Json* done = find_member(object, "done")) {
    if (!done->is_boolean()) {
      return std::unexpected(wrong_type("done", "a boolean"));
    }
    line.done = done->get<bool>();
  }
  // Both counts are read before either is judged; when both are unreadable, the prompt's error is
  // the one reported.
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

// An unreadable line or a reported error gives exactly one failed result. Otherwise the order is
// text, calls, Done. A line with content "Hi" and done false gives one Text item; an empty one
// that is not done gives no results.
ChatStreamResults parse_stream_line(std::string_view text) {
  const auto document = parse_provider_json(text);
  auto line = document ? read_line(*document) : std::unexpected(document.error());
  ChatStreamResults results;
  if (!line) {
    results.emplace_back(std::unexpected(
        AiError::unknown(fmt::format("failed to parse Ollama stream line: {}", line.error()))));
    return results;
  }
  // A reported error wins over the rest of the line: content and calls beside it are dropped.
  if (line->error) {
    results.emplace_back(std::unexpected(AiError::unknown(std::move(*line->error))));
    return results;
  }
  // The closing line's text is not part of the answer; its calls are.
  if (!line->done && !line->content.empty()) {
    results.emplace_back(ChatStreamItem{ChatStreamItem::Text{std::move(line->content)}});
  }
  for (auto& call : line->tool_calls) {
    results.emplace_back(ChatStreamItem{std::move(call)});
  }
  if (line->done) {
    std::optional<TokenUsage> usage;
    // Usage needs both counts. Counts of 12 and 30 give TokenUsage{12, 30}; with just one of them
    // Done carries no usage.
    if (line->prompt_eval_count && line->eval_count) {
      usage = TokenUsage{*line->prompt_eval_count, *line->eval_count};
    }
    // Sent even without usage, and after the calls: FramedStream takes a Done item as proof that
    // the answer is whole, and reports a cut-off when the body ends without one.
    results.emplace_back(ChatStreamItem{ChatStreamItem::Done{usage}});
  }
  return results;
}

}  // namespace mirevast::ai::ollama
