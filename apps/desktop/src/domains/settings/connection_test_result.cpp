#include "domains/settings/connection_test_result.hpp"

#include "ai_diru/ai_error_text.hpp"
#include "logging/logging.hpp"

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
    default:
      // What the provider or the HTTP client said is the log's; the settings page shows ours.
      logging::warn("mirevast::settings", "provider check failed",
                    {{"error", ai::describe_ai_error(*failure)}});
      return ConnectionTestResult::network_error(ai::ai_error_user_text(*failure));
  }
}

}  // namespace mirevast::settings
