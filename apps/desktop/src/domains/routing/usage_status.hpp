#pragma once
// How much of the hosted AI budget the signed-in user has used in the current window, as the
// system's own API service reports it. The service derives the user from the access token
// sent as a bearer credential, so nobody can read another user's budget by naming them.

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "net/http_client.hpp"

namespace mirevast::routing {

struct UsageStatusPayload {
  double usage_percent = 0;
  double remaining_percent = 0;
  std::string state;  // the service's word; "HIGH" and "CRITICAL" are recognised
  std::string window_id;

  bool operator==(const UsageStatusPayload&) const = default;
};

struct UsageReadError {
  enum class Kind {
    not_configured,    // blank API base: nothing was asked
    transport,         // no answer, or its body broke off
    server_transient,  // 429 or 5xx
    unauthorized,      // 401 or 403
    status,            // any other status outside 2xx
    malformed,         // 2xx with a body that is no payload
  };
  Kind kind;
  std::string detail;  // English, for the log
};

// "not_configured", "transport", … as the log shows them.
std::string_view usage_read_error_name(UsageReadError::Kind kind);
std::string describe(const UsageReadError& error);

// Exactly one JSON value: an object with the four members (any order, unknown ones skipped, none
// twice) or an array of the four in order.
std::expected<UsageStatusPayload, UsageReadError> parse_usage_status(std::string_view body);

// {"usagePercent", "remainingPercent", "state", "windowId"}; a percentage that is not finite is
// written as null.
Json usage_status_json(const UsageStatusPayload& payload);

struct UsageStatusRequest {
  std::string_view api_base;  // the system's own API service; blank: not configured
  std::string_view access_token;
  net::HttpClient client = net::general_http_client();
};

// GET <base>/api/usage/status, retried twice on transport failures and transient statuses after
// about 120 ms and 240 ms (plus a clock-derived jitter), or as long as the answer's Retry-After
// asks, up to 10 s (net::RetryPolicy). Blocks the calling task while it waits.
std::expected<UsageStatusPayload, UsageReadError> read_usage_status(
    const UsageStatusRequest& request);

// The wait before retry `attempt` (0 or 1): 120·2^attempt ms plus the clock's millisecond part
// modulo 60·2^attempt.
std::chrono::milliseconds usage_retry_wait(int attempt, std::chrono::system_clock::time_point now);

}  // namespace mirevast::routing
