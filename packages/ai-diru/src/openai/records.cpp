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

// The message is required. A null code counts as absent, but a code of another type fails the
// whole envelope, and both callers then fall back to the raw text.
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

// What a chunk says of the answer: the first choice's delta. Every choice must be readable.
struct FirstChoice {
  std::string content;
  // Points into the parsed chunk, so it is valid only while that document lives;
  // parse_stream_chunk keeps the document until the fragments are added.
  const Json* tool_calls = nullptr;  // the delta's fragments, an array
  bool finished = false;             // a finish_reason: the answer's calls are whole
};

// Absent or empty choices give the default FirstChoice, with no text, no calls and not finished.
// That lets a chunk holding only usage pass.
std::expected<FirstChoice, std::string> first_choice(const Json& chunk) {
  FirstChoice first;
  const Json* choices = find_member(chunk, "choices");
  if (choices == nullptr) {
    return first;
  }
  if (!choices->is_array()) {
    return std::unexpected(wrong_type("choices", "an array"));
  }
  for (std::size_t i = 0; i < choices->size(); ++i) {
    const Json& choice = (*choices)[i];
    if (!choice.is_object()) {
      return std::unexpected(wrong_type("choice", "an object"));
    }
    const Json* delta = find_member(choice, "delta");
    if (delta != nullptr && !delta->is_object()) {
      return std::unexpected(wrong_type("delta", "an object"));
    }
    const Json* content = delta == nullptr ? nullptr : find_member(*delta, "content");
    if (content != nullptr && !content->is_null() && !content->is_string()) {
      return std::unexpected(wrong_type("content", "a string"));
    }
    const Json* calls = delta == nullptr ? nullptr : find_member(*delta, "tool_calls");
    if (calls != nullptr && !calls->is_null() && !calls->is_array()) {
      return std::unexpected(wrong_type("tool_calls", "an array"));
    }
    // Later choices are checked for type above but add nothing to the answer.
    if (i > 0) {
      continue;
    }
    if (content != nullptr && content->is_string()) {
      first.content = content->get<std::string>();
    }
    if (calls != nullptr && calls->is_array()) {
      first.tool_calls = calls;
    }
    // The value of the reason does not matter, only that it is present and not null.
    const Json* reason = find_member(choice, "finish_reason");
    first.finished = reason != nullptr && !reason->is_null();
  }
  return first;
}

// A text member that may be absent or null.
std::expected<std::string, std::string> optional_text(const Json& object, std::string_view name) {
  const Json* member = find_member(object, name);
  if (member == nullptr || member->is_null()) {
    return std::string();
  }
  if (!member->is_string()) {
    return std::unexpected(wrong_type(name, "a string"));
  }
  return member->get<std::string>();
}

// One fragment: {"index", "id"?, "type"?, "function"?: {"name"?, "arguments"?}}. The id comes
// with the first fragment of a call; name and arguments may come in pieces.
std::expected<void, std::string> add_fragment(const Json& fragment, ToolCallFragments& fragments) {
  if (!fragment.is_object()) {
    return std::unexpected(wrong_type("tool call", "an object"));
  }
  // The index is required because it alone ties the pieces of one call together.
  MIREVAST_TRY(auto index, required_u32(fragment, "index"));
  MIREVAST_TRY(auto id, optional_text(fragment, "id"));
  // All members are read before the stored call is touched, so an unreadable fragment changes no
  // call.
  std::string name;
  std::string arguments;
  if (const Json* function = find_member(fragment, "function");
      function != nullptr && !function->is_null()) {
    if (!function->is_object()) {
      return std::unexpected(wrong_type("function", "an object"));
    }
    MIREVAST_TRY(name, optional_text(*function, "name"));
    MIREVAST_TRY(arguments, optional_text(*function, "arguments"));
  }
  ToolCallFragments::Call& call = fragments.calls[index];
  // The first id that is not empty stays, while name and arguments grow by appending. Two
  // fragments of index 0 with arguments {"a": and 1} join to {"a":1}.
  if (call.id.empty()) {
    call.id = std::move(id);
  }
  call.name += name;
  call.arguments += arguments;
  return {};
}

// The joined calls in index order; a call without arguments takes none.
void flush_calls(ToolCallFragments& fragments, ChatStreamResults& results) {
  for (auto& [index, call] : fragments.calls) {
    results.emplace_back(ChatStreamItem{ChatStreamItem::ToolCall{
        std::move(call.id), std::move(call.name),
        call.arguments.empty() ? std::string("{}") : std::move(call.arguments)}});
  }
  // Makes a repeated flush harmless: a finish reason, the usage chunk and the end marker can each
  // flush, yet every call goes out once.
  fragments.calls.clear();
}

// Null usage means none, as in a chunk sent before the last one. A usage object must hold both
// counts, or the whole chunk is unreadable.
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
  // A null error does not count, and a document that has choices is read as a chunk even when an
  // error stands beside them.
  return error != nullptr && !error->is_null() && find_member(document, "choices") == nullptr;
}

// When the envelope cannot be read, the event's whole text becomes the message, so what the
// service said is not lost.
ChatStreamResult in_stream_error(const Json& document, std::string_view data) {
  const auto envelope = read_error_envelope(document);
  return std::unexpected(AiError::unknown(envelope ? envelope->message : std::string(data)));
}

}  // namespace

// Maps one event to zero or more results; fragments carries unfinished calls from one event to the
// next, so a stream must pass the same object each time. Content "Hi" gives a Text item, a tool
// call piece gives no result yet, a finish reason releases the joined calls, and usage of 12 and
// 30 gives Done with TokenUsage{12, 30}.
ChatStreamResults parse_stream_chunk(std::string_view data, ToolCallFragments& fragments) {
  ChatStreamResults results;
  // Tested before parsing because the marker is not JSON. The flush releases calls that no finish
  // reason or usage has released.
  if (data == "[DONE]") {
    flush_calls(fragments, results);
    return results;
  }
  const auto document = parse_provider_json(data);
  if (!document) {
    results.push_back(unreadable_chunk(document.error()));
    return results;
  }
  if (!document->is_object()) {
    results.push_back(unreadable_chunk(wrong_type("chunk", "an object")));
    return results;
  }
  if (is_error_object(*document)) {
    results.push_back(in_stream_error(*document, data));
    return results;
  }
  auto choice = first_choice(*document);
  const auto usage = chunk_usage(*document);
  if (!choice || !usage) {
    results.push_back(unreadable_chunk(!choice ? choice.error() : usage.error()));
    return results;
  }
  if (choice->tool_calls != nullptr) {
    // The first unreadable fragment ends the chunk with one error; text in the same chunk has not
    // been added yet and is dropped.
    for (const Json& fragment : *choice->tool_calls) {
      if (auto added = add_fragment(fragment, fragments); !added) {
        results.push_back(unreadable_chunk(added.error()));
        return results;
      }
    }
  }
  // The usage comes last, in a chunk of its own; any text beside it is not the answer's.
  if (!*usage && !choice->content.empty()) {
    results.emplace_back(ChatStreamItem{ChatStreamItem::Text{std::move(choice->content)}});
  }
  // Usage also flushes, so calls go out before Done even if no finish reason came.
  if (choice->finished || *usage) {
    flush_calls(fragments, results);
  }
  if (*usage) {
    results.emplace_back(ChatStreamItem{ChatStreamItem::Done{**usage}});
  }
  return results;
}

// A body without a readable envelope is passed on whole as the message. Otherwise the envelope's
// message is used, and its code decides the last argument.
AiError openai_error_from_status(std::uint16_t status, std::string_view body) {
  const auto document = parse_provider_json(body);
  const auto envelope =
      document ? read_error_envelope(*document) : std::unexpected(document.error());
  if (!envelope) {
    return hosted_error_from_status(status, std::string(body), false);
  }
  // An absent code compares unequal to the text, so it gives false.
  return hosted_error_from_status(status, envelope->message,
                                  envelope->code == "insufficient_quota");
}

}  // namespace mirevast::ai::openai
