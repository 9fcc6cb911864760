#include "domains/settings/connection_test_commands.hpp"

#include <optional>
#include <string>

#include "ai_diru/ai_error_text.hpp"
#include "ai_diru/ollama/client.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/secret_store_arg.hpp"
#include "commands/to_failure.hpp"
#include "domains/settings/connection_test_result.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/settings/service_token_tests.hpp"
#include "domains/settings/settings_error.hpp"
#include "domains/settings/settings_error_commands.hpp"
#include "net/http_client.hpp"
#include "runtime/app_state.hpp"
#include "runtime/ollama_address.hpp"
#include "runtime/provider_log.hpp"

namespace mirevast::settings {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;

// The stored secret; none answers no_api_key without anything being sent.
commands::Arg<std::optional<platform::SecretText>> stored_secret(const commands::Call& call,
                                                                 std::string_view name) {
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  MIREVAST_TRY(auto secret, load_provider_api_key(*store, name));
  return secret;
}

commands::Outcome test_provider_connection(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "provider"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  const ai::AiProvider* const provider = state->providers.find(id);
  if (provider == nullptr) {
    return std::unexpected(SettingsError{SettingsError::Kind::unknown_provider, id});
  }
  platform::SecretText key;
  if (provider->requires_api_key()) {
    MIREVAST_TRY(auto stored, stored_secret(call, id));
    if (!stored) {
      return connection_test_json(ConnectionTestResult::of("no_api_key"));
    }
    key = std::move(*stored);
  }
  const auto checked = provider->check_connection(key.view()).get();
  key.wipe();
  return connection_test_json(
      classify_provider_check(checked ? std::nullopt : std::optional(checked.error())));
}

// The server's address is this machine's (a test's stand-in through the environment).
commands::Outcome list_ollama_models(commands::Call&) {
  const std::string base = runtime::ollama_base_url();
  const ai::LogSink log = runtime::provider_log_sink();
  const net::HttpClient client = net::general_http_client();
  auto names = ai::ollama::list_models(client, base, log).get();
  if (!names) {
    return std::unexpected(commands::command_error(ai::ai_error_user_text(names.error())));
  }
  return Json(*names);
}

using TokenTest = ConnectionTestResult (*)(std::string_view, std::string_view,
                                           const net::HttpClient&);

commands::Outcome test_service_token(const commands::Call& call, std::string_view name,
                                     TokenTest test, std::string_view base) {
  MIREVAST_TRY(auto stored, stored_secret(call, name));
  if (!stored) {
    return connection_test_json(ConnectionTestResult::of("no_api_key"));
  }
  const ConnectionTestResult result = test(stored->view(), base, net::general_http_client());
  stored->wipe();
  return connection_test_json(result);
}

commands::Outcome test_vercel_connection(commands::Call& call) {
  return test_service_token(call, "vercel", test_vercel_token, kVercelApiBase);
}

commands::Outcome test_cloudflare_connection(commands::Call& call) {
  return test_service_token(call, "cloudflare", test_cloudflare_token, kCloudflareApiBase);
}

}  // namespace

void register_connection_test_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"test_provider_connection", Kind::async, kOwner, false, test_provider_connection});
  registry.add({"list_ollama_models", Kind::async_no_data, kOwner, false, list_ollama_models});
  registry.add(
      {"test_vercel_connection", Kind::async_no_data, kOwner, false, test_vercel_connection});
  registry.add({"test_cloudflare_connection", Kind::async_no_data, kOwner, false,
                test_cloudflare_connection});
}

}  // namespace mirevast::settings
