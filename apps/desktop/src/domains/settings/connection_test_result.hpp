#pragma once
// The outcome of one connection test, as the settings page shows it: a status word and, for a
// network error only, what happened. A refusal by the remote side is a result like any other.

#include <optional>
#include <string>
#include <string_view>

#include "ai_diru/ai_error.hpp"
#include "base/json.hpp"

namespace mirevast::settings {

struct ConnectionTestResult {
  // "ok", "invalid_api_key", "no_api_key", "local_unavailable", "permission_missing",
  // "rate_limited", "service_unavailable" or "network_error".
  std::string status;
  std::optional<std::string> message;  // network_error only

  static ConnectionTestResult of(std::string_view status) { return {std::string(status), {}}; }
  static ConnectionTestResult network_error(std::string message) {
    return {"network_error", std::move(message)};
  }

  bool operator==(const ConnectionTestResult&) const = default;
};

// {"status"} and, when there is one, "message".
Json connection_test_json(const ConnectionTestResult& result);

// A model provider's answer to the model-list request. A rate limit, an exhausted quota or a
// server error read as network errors with the provider error's English text.
ConnectionTestResult classify_provider_check(const std::optional<ai::AiError>& failure);

}  // namespace mirevast::settings
