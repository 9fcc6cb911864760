// The records Anthropic answers with: stream events and error envelopes. Every member named
// here is required.

#include <fmt/core.h>

#include "ai_diru/anthropic/client.hpp"
#include "base/try.hpp"
#include "hosted_call.hpp"
#include "json_read.hpp"

namespace mirevast::ai::anthropic {

namespace {

struct ErrorBody {
  std::string type;
  std::string message;
};

// What one event does: nothing, or an item to hand on.
using EventOutcome = std::expected<std::optional<ChatStreamResult>, std::string>;

// Serves both an error event inside a stream and the body of a refused request, which carry the
// same error object. When type and message are both bad, the type is the one reported.
std::expected<ErrorBody, std::string> read_error_body(const Json& envelope) {
  MIREVAST_TRY(auto error, required_object(envelope, "error"));
  const auto type = required_string(*error, "type");
  const auto message = required_string(*error, "message");
  if (!type || !message) {
    return std::unexpected(!type ? type.error() : message.error());
  }
  return ErrorBody{**type, **message};
}

// A usage count two levels down: outer.inner.name.
std::expected<std::uint32_t, std::string> nested_count(const Json& event, std::string_view outer,
                                                       std::string_view inner,
                                                       std::string_view name) {
  MIREVAST_TRY(auto first, required_object(event, outer));
  // An empty inner skips the middle level: message_start keeps its count at
  // message.usage.input_tokens, message_delta at usage.output_tokens.
  if (inner.empty()) {
    return required_u32(*first, name);
  }
  MIREVAST_TRY(auto second, required_object(*first, inner));
  return required_u32(*second, name);
}

// A tool_use block opens a call; its input follows in pieces. Any other block gives nothing
// until its deltas.
EventOutcome block_start(const Json& event, StreamCounters& counters) {
  const Json* block = find_member(event, "content_block");
  // An event without a content_block counts as nothing to hand on, not as a failure.
  if (block == nullptr) {
    return std::nullopt;
  }
  MIREVAST_TRY(auto type, required_string(*block, "type"));
  if (*type != "tool_use") {
    return std::nullopt;
  }
  const auto id = required_string(*block, "id");
  const auto name = required_string(*block, "name");
  if (!id || !name) {
    return std::unexpected(!id ? id.error() : name.error());
  }
  // The input starts empty and grows in content_delta. The call waits in the counters between
  // events until block_stop takes it out.
  counters.open_call = ChatStreamItem::ToolCall{**id, **name, ""};
  return std::nullopt;
}

EventOutcome content_delta(const Json& event, StreamCounters& counters) {
  MIREVAST_TRY(auto delta, required_object(event, "delta"));
  MIREVAST_TRY(auto type, required_string(*delta, "type"));
  if (*type == "input_json_delta") {
    MIREVAST_TRY(auto piece, required_string(*delta, "partial_json"));
    // Pieces are joined as raw text and not parsed here, since one piece need not be valid JSON:
    // {"city": and then "Rome"} give {"city":"Rome"}. A piece with no open call is dropped.
    if (counters.open_call) {
      counters.open_call->input_json += *piece;
    }
    return std::nullopt;
  }
  if (*type != "text_delta") {
    return std::nullopt;
  }
  MIREVAST_TRY(auto text, required_string(*delta, "text"));
  return ChatStreamItem{ChatStreamItem::Text{*text}};
}

// The end of a tool_use block hands its call on whole; a call that got no input takes none.
EventOutcome block_stop(StreamCounters& counters) {
  if (!counters.open_call) {
    return std::nullopt;
  }
  // The reset is needed because a moved-from optional still holds a value: without it the stop of
  // a later text block would hand on a second call.
  ChatStreamItem::ToolCall call = std::move(*counters.open_call);
  counters.open_call.reset();
  if (call.input_json.empty()) {
    call.input_json = "{}";
  }
  return ChatStreamItem{std::move(call)};
}

// The response has already opened with a 2xx, so the kind comes from the error's type instead of a
// status. The key and rate-limit kinds drop the message.
AiError in_stream_error(ErrorBody error) {
  if (error.type == "authentication_error") {
    return AiError::of(AiErrorKind::InvalidApiKey);
  }
  if (error.type == "rate_limit_error") {
    return AiError::of(AiErrorKind::RateLimited);
  }
  if (error.type == "overloaded_error") {
    return AiError::server(529, std::move(error.message));
  }
  return AiError::unknown(std::move(error.message));
}

EventOutcome read_event(const Json& event, StreamCounters& counters) {
  MIREVAST_TRY(auto type, required_string(event, "type"));
  if (*type == "message_start" || *type == "message_delta") {
    const bool start = *type == "message_start";
    // A count replaces the earlier one and is not added to it: output counts of 12 and then 40
    // leave 40 for Done.
    MIREVAST_TRY(auto count, start ? nested_count(event, "message", "usage", "input_tokens")
                                   : nested_count(event, "usage", "", "output_tokens"));
    (start ? counters.input_tokens : counters.output_tokens) = count;
    return std::nullopt;
  }
  if (*type == "content_block_start") {
    return block_start(event, counters);
  }
  if (*type == "content_block_delta") {
    return content_delta(event, counters);
  }
  if (*type == "content_block_stop") {
    return block_stop(counters);
  }
  if (*type == "message_stop") {
    return ChatStreamItem{
        ChatStreamItem::Done{TokenUsage{counters.input_tokens, counters.output_tokens}}};
  }
  if (*type == "error") {
    MIREVAST_TRY(auto error, read_error_body(event));
    // An error event that reads well is a successful outcome holding a failed item; the outer
    // unexpected is kept for events that cannot be read.
    return std::optional<ChatStreamResult>(std::unexpected(in_stream_error(std::move(error))));
  }
  // Other event types are passed over, so an unfamiliar one does not end the stream.
  return std::nullopt;
}

}  // namespace

std::optional<ChatStreamResult> parse_stream_event(std::string_view data,
                                                   StreamCounters& counters) {
  // document must stay alive through read_event, as required_string and required_object return
  // pointers into it.
  const auto document = parse_provider_json(data);
  auto outcome = document ? read_event(*document, counters) : std::unexpected(document.error());
  if (!outcome) {
    return std::unexpected(AiError::unknown(
        fmt::format("failed to parse Anthropic stream event: {}", outcome.error())));
  }
  return std::move(*outcome);
}

AiError anthropic_error_from_status(std::uint16_t status, std::string_view body) {
  const auto document = parse_provider_json(body);
  // A body that is no error envelope becomes the message whole. The fixed false means a 429 maps
  // to RateLimited here.
  const auto error = document ? read_error_body(*document) : std::unexpected(document.error());
  return hosted_error_from_status(status, error ? error->message : std::string(body), false);
}

}  // namespace mirevast::ai::anthropic
