#pragma once
// The client's own rules for trying a request again (RetryPolicy in http_client.hpp): which
// outcomes another attempt can mend, and how long an answer's "Retry-After" asks to wait.

#include <chrono>
#include <expected>
#include <optional>
#include <string_view>

#include "net/http_client.hpp"

namespace mirevast::net {

// No answer (but one too large, or a request refused before it went), or a 429 or 5xx status.
bool worth_retrying(const std::expected<HttpResponse, HttpError>& outcome);

// A "Retry-After" value as a wait from `now`: whole seconds, or an HTTP date ("Sun, 06 Nov 1994
// 08:49:37 GMT"), a date already past waiting nothing. None for anything else.
std::optional<std::chrono::milliseconds> retry_after(std::string_view value,
                                                     std::chrono::system_clock::time_point now);

}  // namespace mirevast::net
