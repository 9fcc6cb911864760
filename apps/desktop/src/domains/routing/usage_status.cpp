/*
 * Reads the usage status over HTTP and turns each result into a payload or a typed error.
 * read_usage_status builds the request, and the client reports every attempt to a callback that
 * classifies the answer, logs it and overwrites the result returned at the end. classify sorts by
 * status and hands 2xx bodies to parse_usage_status. Parsing and usage_status_json share one
 * record form, so a member name changed there changes in both directions.
 */
#include "domains/routing/usage_status.hpp"

#include <array>
#include <cmath>

#include "base/json_parse.hpp"
#include "base/record_form.hpp"
#include "base/unicode_space.hpp"
#include "logging/logging.hpp"

namespace mirevast::routing {

namespace {

constexpr std::string_view kTarget = "mirevast::routing::usage_status";
constexpr std::string_view kPath = "/api/usage/status";
constexpr std::string_view kClientVersionHeader = "X-Mirevast-Client-Version";
constexpr std::string_view kClientVersion = "0.1.61";
// Three requests at most, 120 to 179 ms and then 240 to 359 ms apart.
constexpr net::RetryPolicy kUsageRetry{.attempts = 3,
                                       .first_wait = std::chrono::milliseconds(120),
                                       .jitter = std::chrono::milliseconds(60)};

using Kind = UsageReadError::Kind;

// A 64-bit number with or without a fraction; non-finite values go out as null.
struct PercentForm {
  // A body that lacks the percentage is refused; reading it as 0 would look like an unused budget.
  static constexpr bool kOptionalInJson = false;
  // The form's fields are declared for JSON only, so the stored-text half has nothing to do.
  void read_stored(double&, std::string_view) const {}
  std::string stored(double) const { return {}; }
  Json json(double member) const { return std::isfinite(member) ? Json(member) : Json(nullptr); }
  base::JsonRead<double> read_json(const Json& value) const {
    return base::read_json_double(value);
  }
};

const base::RecordForm<UsageStatusPayload>& usage_status_form() {
  using P = UsageStatusPayload;
  // Built on the first call and shared afterwards. The order of the fields matters, because a body
  // may also be an array of the four values in order.
  static const base::RecordForm<P> form{
      "UsageStatusPayload",
      {
          base::json_only_field("usagePercent", &P::usage_percent, PercentForm{}),
          base::json_only_field("remainingPercent", &P::remaining_percent, PercentForm{}),
          base::json_only_field("state", &P::state, base::TextForm{}),
          base::json_only_field("windowId", &P::window_id, base::TextForm{}),
      }};
  return form;
}

UsageReadError failure(Kind kind, std::string detail) {
  return UsageReadError{kind, std::move(detail)};
}

// Feeds only the "retryable" field of the log line. Whether another request is sent is up to the
// client and kUsageRetry, so a change here does not alter the retries.
bool is_retryable(Kind kind) {
  return kind == Kind::transport || kind == Kind::server_transient;
}

std::expected<UsageStatusPayload, UsageReadError> classify(
    const std::expected<net::HttpResponse, net::HttpError>& answer) {
  if (!answer) {
    return std::unexpected(failure(Kind::transport, answer.error().message));
  }
  const int status = answer->status;
  // A 2xx status alone is no success: a 204 with an empty body goes to the parser and comes back
  // as malformed.
  if (status >= 200 && status <= 299) {
    return parse_usage_status(answer->body);
  }
  const std::string detail = "the usage service answered status " + std::to_string(status);
  // Of the 4xx statuses only 429 counts as transient. So 429 and 503 end here, 401 becomes
  // unauthorized below, and 404 falls through to the plain status kind.
  if (status == 429 || (status >= 500 && status <= 599)) {
    return std::unexpected(failure(Kind::server_transient, detail));
  }
  if (status == 401 || status == 403) {
    return std::unexpected(failure(Kind::unauthorized, detail));
  }
  return std::unexpected(failure(Kind::status, detail));
}

net::HttpRequest usage_request(const UsageStatusRequest& request) {
  net::HttpRequest http;
  // The base is used as given and the path brings its own leading slash, so the base is expected
  // without a trailing one.
  http.url = std::string(request.api_base) + std::string(kPath);
  http.headers = {{std::string(kClientVersionHeader), std::string(kClientVersion)}};
  http.secret_headers = {{"Authorization", "Bearer " + std::string(request.access_token)}};
  http.retry = kUsageRetry;
  return http;
}

// Every attempt is logged with the kind it came to; the last one's is the read's result.
void log_attempt(const net::AttemptReport& report,
                 const std::expected<UsageStatusPayload, UsageReadError>& outcome) {
  const std::string attempt = std::to_string(report.attempt);
  const std::string elapsed = std::to_string(report.elapsed.count());
  if (outcome) {
    // Attempts count from 0, so a read that succeeds at once leaves no line and only a success
    // after a retry is worth one.
    if (report.attempt > 0) {
      logging::info(kTarget, "usage read succeeded after a retry",
                    {{"attempt", attempt}, {"elapsed_ms", elapsed}});
    }
    return;
  }
  const Kind kind = outcome.error().kind;
  logging::warn(kTarget, "usage read failed",
                {{"attempt", attempt},
                 {"reason", std::string(usage_read_error_name(kind))},
                 {"retryable", is_retryable(kind) ? "true" : "false"},
                 {"elapsed_ms", elapsed}});
}

}  // namespace

std::string_view usage_read_error_name(Kind kind) {
  // Indexed by the numeric value of the kind, so the names must stand in the order in which Kind
  // declares them. A new kind needs its name here, or the index below runs past the array.
  constexpr std::array<std::string_view, 6> kNames = {
      "not_configured", "transport", "server_transient", "unauthorized", "status", "malformed"};
  return kNames[static_cast<std::size_t>(kind)];
}

std::string describe(const UsageReadError& error) {
  return std::string(usage_read_error_name(error.kind)) + ": " + error.detail;
}

std::expected<UsageStatusPayload, UsageReadError> parse_usage_status(std::string_view body) {
  auto json = base::parse_json(body, {.refuse_duplicate_members = true});
  if (!json) {
    return std::unexpected(failure(Kind::malformed, base::describe(json.error())));
  }
  auto payload = base::parse_record(usage_status_form(), *json);
  if (!payload) {
    return std::unexpected(failure(Kind::malformed, payload.error()));
  }
  return std::move(*payload);
}

Json usage_status_json(const UsageStatusPayload& payload) {
  return base::record_json(usage_status_form(), payload);
}

// Works from the same policy as the request itself. With the clock 550 ms into a second, attempt 0
// waits 120 + 550 mod 60 = 130 ms and attempt 1 waits 240 + 550 mod 120 = 310 ms.
std::chrono::milliseconds usage_retry_wait(int attempt, std::chrono::system_clock::time_point now) {
  return net::retry_wait(kUsageRetry, attempt, now);
}

std::expected<UsageStatusPayload, UsageReadError> read_usage_status(
    const UsageStatusRequest& request) {
  // White space alone counts as blank too. Returning before a request exists means that no attempt
  // is reported, hence the separate log line.
  if (base::trim_white_space(request.api_base).empty()) {
    logging::warn(kTarget, "usage read skipped: no backend configured",
                  {{"reason", "not_configured"}});
    return std::unexpected(failure(Kind::not_configured, "no API base is configured"));
  }
  net::HttpRequest http = usage_request(request);
  // Stays the result if the client reports no attempt at all, so the caller then gets an error and
  // not a payload of zeros.
  std::expected<UsageStatusPayload, UsageReadError> last =
      std::unexpected(failure(Kind::transport, "no attempt was made"));
  // Each report replaces the one before: a 503 followed by a good 200 yields the payload, three
  // times 503 yields server_transient. The result of send can be dropped because this callback has
  // already recorded it. last is captured by reference and must outlive the sending.
  http.on_attempt = [&last](const net::AttemptReport& report) {
    last = classify(report.outcome);
    log_attempt(report, last);
  };
  (void)request.client.send(http);
  return last;
}

}  // namespace mirevast::routing
