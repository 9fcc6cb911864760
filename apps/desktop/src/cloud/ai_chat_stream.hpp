#pragma once
// The hosted AI chat, POST "/ai-chat" under the functions address: one request per answer (or
// per agent round), read as newline-delimited JSON events while the model writes — text
// deltas, proposed tool calls, the end with the budget's usage, or the service's error — or, from
// a service that does not stream, as one JSON body. The reader waits in short slices, so that a
// stop request is seen within one slice however quiet the stream is, and keeps its own limits:
// a stream that sends nothing for the stall limit, or has not ended within the total limit, is
// given up. No request is repeated.

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json.hpp"
#include "cloud/ai_chat.hpp"
#include "cloud/hosted_settings.hpp"
#include "net/http_client.hpp"

namespace mirevast::cloud {

namespace hosted_event {

struct Delta {
  std::string text;  // never empty; untrimmed
};
struct ToolUse {
  std::string id;
  std::string name;
  Json input;  // an empty object when the line had none
};
struct Done {
  std::optional<CloudUsageStatus> usage = std::nullopt;
  bool complete = true;  // false only for the JSON boolean false
  std::optional<std::string> stop_reason = std::nullopt;
};
struct Error {
  std::string message;
};

}  // namespace hosted_event

using HostedChatEvent = std::variant<hosted_event::Delta, hosted_event::ToolUse, hosted_event::Done,
                                     hosted_event::Error>;

// One line of the stream; none for a line that is no JSON object, has no known "type" or lacks
// what its type needs.
std::optional<HostedChatEvent> parse_hosted_chat_event(std::string_view line);

// Whether the content type names NDJSON ("ndjson" anywhere, without regard to case).
bool is_ndjson_content_type(std::optional<std::string_view> value);

struct HostedChatLimits {
  std::chrono::milliseconds stall{45'000};   // without a received piece
  std::chrono::milliseconds total{300'000};  // from the start of reading
  std::chrono::milliseconds slice{100};      // the longest wait between two stop checks
};

struct HostedChatRequest {
  const CloudSettings& settings;
  std::string_view access_token;
  std::string_view model;
  Json messages;                             // the conversation, each {"role", "content"}
  std::optional<Json> tools = std::nullopt;  // sent only when it holds a tool
  std::optional<std::string> run_id = std::nullopt;
  HostedChatLimits limits = {};
  net::HttpClient client = net::reader_timed_http_client();
};

struct StreamOutcome {
  enum class Kind {
    buffered,  // one whole JSON body: `reply` and `usage`
    streamed,  // read to a "done" or "error" event, or ended early (`stopped`)
    broken,    // the body ended without either
  };
  Kind kind = Kind::streamed;
  bool stopped = false;  // the handler or the stop check ended the reading
  std::string reply = {};
  std::optional<CloudUsageStatus> usage = std::nullopt;
};

// Answers whether to read on; a "done" or "error" event ends the reading whatever it answers.
using HostedChatHandler = std::function<bool(const HostedChatEvent&)>;
// Asked before every wait; true stops the reading.
using HostedChatStopCheck = std::function<bool()>;

std::expected<StreamOutcome, CloudChatError> stream_hosted_chat(
    const HostedChatRequest& request, const HostedChatHandler& on_event,
    const HostedChatStopCheck& stop = nullptr);

}  // namespace mirevast::cloud
