#include "domains/settings/connection_test_result.hpp"

namespace mirevast::settings {

Json connection_test_json(const ConnectionTestResult& result) {
  Json out = Json::object();
  out["status"] = result.status;
  if (result.message) {
    out["message"] = *result.message;
  }
  return out;
}

ConnectionTestResult classify_provider_check(const std::optional<ai::AiError>& failure) {
  if (!failure) {
    return ConnectionTestResult::of("ok");
  }
  switch (failure->kind) {
    case ai::AiErrorKind::InvalidApiKey:
      return ConnectionTestResult::of("invalid_api_key");
    case ai::AiErrorKind::LocalUnavailable:
      return ConnectionTestResult::of("local_unavailable");
    case ai::AiErrorKind::Network:
      // The carried text alone, without the display's English prefix.
      return ConnectionTestResult::network_error(failure->message);
    default:
      return ConnectionTestResult::network_error(ai::describe_ai_error(*failure));
  }
}

}  // namespace mirevast::settings
