#pragma once
// The hosted AI chat's records apart from the stream itself: the usage of the budget as a
// "done" event or a body carries it, the request body, the one error of a chat call with the
// German texts the user reads, and how an answer that came as one whole body is judged by its
// status.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::cloud {

// The model every request names.
inline constexpr std::string_view kHostedChatModel = "claude-sonnet-4-5";

// The budget as the service reports it; "status" is the service's own word ("ok", …).
struct CloudUsageStatus {
  double usage_percent = 0;
  double remaining_percent = 0;
  std::optional<std::string> period_start = std::nullopt;
  std::optional<std::string> period_end = std::nullopt;
  std::string status = {};

  bool operator==(const CloudUsageStatus&) const = default;
};

// The usage inside a JSON body, where every member may be missing.
struct WireUsage {
  std::optional<double> usage_percent = std::nullopt;
  std::optional<double> remaining_percent = std::nullopt;
  std::optional<std::string> period_start = std::nullopt;
  std::optional<std::string> period_end = std::nullopt;
  std::optional<std::string> status = std::nullopt;
};

// Missing percents become 0 and a missing status "ok".
CloudUsageStatus usage_from_wire(const WireUsage& usage);

// A "done" event's usage: both percents (integers too) and "status" required, the periods a
// string or null; anything else gives none, never an error.
std::optional<CloudUsageStatus> usage_from_value(const Json& value);

struct CloudChatError {
  enum class Kind {
    not_configured,       // a connection text is blank; nothing was sent
    session_expired,      // 401
    forbidden,            // 403; detail: the service's reason
    quota_exceeded,       // 402 with the usage
    unreachable,          // detail: the transport's text, a 5xx body, the stall or the limit
    unexpected_response,  // detail: what was wrong with the answer
    insecure_address,     // plain http to another machine; the token was not sent
  };
  Kind kind;
  std::string detail = {};
  std::optional<CloudUsageStatus> usage = std::nullopt;  // of quota_exceeded
  // The detail is our own German words (the stall, the total limit), not the service's or the
  // transport's, which only the log reads.
  bool detail_shown = false;
};

// A reply given up for one of our own limits.
CloudChatError cut_off_reply(std::string_view why);

inline constexpr std::string_view kReplyStalled = "Die Verbindung zur Antwort ist abgerissen.";
inline constexpr std::string_view kReplyTooSlow =
    "Die Antwort wurde nicht innerhalb der maximalen Zeit abgeschlossen.";

// "Bitte melde dich erneut an.", "Cloud nicht erreichbar. …", …: what the service, the transport
// or a faulty answer said goes to the log, never to the user; only a reply cut off for our own
// limits names why ("Cloud nicht erreichbar: Die Verbindung zur Antwort ist abgerissen.").
std::string describe_chat_error(const CloudChatError& error);

// {"model", "messages", "stream": true} and "tools" only when at least one is offered, "runId"
// only for an agent run.
Json hosted_chat_request_body(std::string_view model, const Json& messages,
                              const std::optional<Json>& tools,
                              const std::optional<std::string>& run_id);

struct BufferedReply {
  std::string reply;
  CloudUsageStatus usage;
};

// An answer read whole: 200 must be {"reply", "usage"}; 401, 402, 403 and 5xx are their
// errors; any other status is unexpected, whatever the body.
std::expected<BufferedReply, CloudChatError> parse_chat_response(std::uint16_t status,
                                                                 std::string_view body);

}  // namespace mirevast::cloud
