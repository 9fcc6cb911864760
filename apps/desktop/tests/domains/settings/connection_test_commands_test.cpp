// The connection tests: a model provider with its stored key or the local server, the Ollama
// model list, and the Vercel and Cloudflare token checks against loopback stand-ins. A stored
// secret goes only to an encrypted or local address, and only in the header it belongs in.

#include "domains/settings/connection_test_commands.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ai_diru/registry.hpp"
#include "domains/settings/service_token_tests.hpp"
#include "platform/credential_error_text.hpp"
#include "support/command_harness.hpp"
#include "support/local_http_server.hpp"
#include "support/memory_secret_store.hpp"
#include "support/ollama_double.hpp"
#include "support/one_route_double.hpp"

namespace mirevast::settings {
namespace {

using testing::OneRouteDouble;

const std::string kCredentialFailure =
    Json{{"message", platform::kCredentialUnreachableText}, {"code", "keyring_unusable"}}.dump();

// The store, the server and the harness are declared before the state reference and are built in
// that order, so the constructor body can already use all of them.
class ConnectionTestCommandsTest : public ::testing::Test {
 protected:
  ConnectionTestCommandsTest() {
    state.secrets = store;
    // The registry gets the server's address when it is built, so a test that needs another
    // address has to replace the whole registry.
    state.providers = ai::build_provider_registry({}, ollama.base_url());
  }

  std::string call(std::string_view name, Json args = Json::object()) {
    return commands.text(name, std::move(args));
  }

  std::shared_ptr<platform::MemorySecretStore> store =
      std::make_shared<platform::MemorySecretStore>();
  test::OllamaDouble ollama;
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

// Two routes lead to the server: the connection test uses the registry in the state, while the
// model list follows MIREVAST_OLLAMA_URL. The variable belongs to the whole process and is
// therefore removed at the end.
TEST_F(ConnectionTestCommandsTest, OllamaIsTestedWithoutAKeyAndListsItsModelsInOrder) {
  ollama.answer_tags(
      {200, "application/json", {R"({"models":[{"name":"qwen3"},{"name":"llama3.1"}]})"}});
  EXPECT_EQ(call("test_provider_connection", {{"provider", "ollama"}}), R"({"status":"ok"})");
  ::setenv("MIREVAST_OLLAMA_URL", ollama.base_url().c_str(), 1);
  EXPECT_EQ(call("list_ollama_models"), R"(["qwen3","llama3.1"])");
  // A server without models still counts as connected, and its list is an empty array rather than
  // an error.
  ollama.answer_tags({200, "application/json", {R"({"models":[]})"}});
  EXPECT_EQ(call("test_provider_connection", {{"provider", "ollama"}}), R"({"status":"ok"})");
  EXPECT_EQ(call("list_ollama_models"), "[]");
  // An answer that is not JSON becomes a general provider error; the parser's own words do not
  // reach the user.
  ollama.answer_tags({200, "application/json", {"kein json"}});
  EXPECT_EQ(call("list_ollama_models"),
            R"({"message":"Beim KI-Anbieter ist ein unbekannter Fehler aufgetreten."})");
  ::unsetenv("MIREVAST_OLLAMA_URL");
}

TEST_F(ConnectionTestCommandsTest, NoLocalServerIsUnavailableBothWays) {
  const std::string nobody = "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
  // The registry and the variable must both point at the unused port, because each command looks
  // up its address in its own way.
  state.providers = ai::build_provider_registry({}, nobody);
  EXPECT_EQ(call("test_provider_connection", {{"provider", "ollama"}}),
            R"({"status":"local_unavailable"})");
  ::setenv("MIREVAST_OLLAMA_URL", nobody.c_str(), 1);
  EXPECT_EQ(call("list_ollama_models"),
            R"({"message":"Das lokale KI-Modell ist gerade nicht verfügbar."})");
  ::unsetenv("MIREVAST_OLLAMA_URL");
}

TEST_F(ConnectionTestCommandsTest, AccountProvidersNeedAStoredKeyAndUnknownOnesAreRefused) {
  EXPECT_EQ(call("test_provider_connection", {{"provider", "openai"}}),
            R"({"status":"no_api_key"})");
  EXPECT_EQ(call("test_provider_connection", {{"provider", "anthropic"}}),
            R"({"status":"no_api_key"})");
  // Provider names are matched exactly, so "OpenAI" is unknown while "openai" is merely without a
  // key.
  EXPECT_EQ(call("test_provider_connection", {{"provider", "OpenAI"}}),
            R"({"message":"Unbekannter KI-Anbieter."})");
  EXPECT_EQ(call("test_provider_connection"), "„provider“ fehlt.");
  // A store that cannot be reached is reported as a keyring error. Answering no_api_key would tell
  // the user to enter a key that may well be there.
  store->set_available(false);
  EXPECT_EQ(call("test_provider_connection", {{"provider", "openai"}}), kCredentialFailure);
  EXPECT_EQ(call("test_vercel_connection"), kCredentialFailure);
  // The same call now gives no_api_key, which shows that the earlier error came from the store
  // alone.
  store->set_available(true);
  EXPECT_EQ(call("test_vercel_connection"), R"({"status":"no_api_key"})");
  EXPECT_EQ(call("test_cloudflare_connection"), R"({"status":"no_api_key"})");
}

TEST(ProviderCheck, ARefusedKeyIsInvalidAndEveryOtherFailureANetworkError) {
  using ai::AiError;
  using ai::AiErrorKind;
  struct Case {
    std::optional<AiError> failure;
    ConnectionTestResult result;
  };
  // No failure means ok, and two kinds have a status of their own. The others shown become
  // network_error with a fixed German text: "connection reset" and "busy" are dropped, and of the
  // server error only the number 503 is kept.
  const Case cases[] = {
      {std::nullopt, ConnectionTestResult::of("ok")},
      {AiError::of(AiErrorKind::InvalidApiKey), ConnectionTestResult::of("invalid_api_key")},
      {AiError::of(AiErrorKind::LocalUnavailable), ConnectionTestResult::of("local_unavailable")},
      // What the provider or the HTTP client said goes to the log only.
      {AiError::network("connection reset"),
       ConnectionTestResult::network_error("Der KI-Anbieter ist nicht erreichbar.")},
      {AiError::of(AiErrorKind::RateLimited),
       ConnectionTestResult::network_error(
           "Der KI-Anbieter begrenzt gerade die Anfragen. Bitte versuche es gleich noch einmal.")},
      {AiError::server(503, "busy"),
       ConnectionTestResult::network_error("Der KI-Anbieter meldet einen Serverfehler (503).")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classify_provider_check(c.failure), c.result) << c.result.status;
  }
  EXPECT_EQ(connection_test_json(ConnectionTestResult::of("ok")).dump(), R"({"status":"ok"})");
}

TEST(ServiceTokens, VercelIsJudgedByItsStatusAlone) {
  // Here 401 and 403 differ: the first means the token is refused, the second that it lacks a
  // right. A 204 is not taken as success even though it is in the 2xx range; its number goes into
  // the message.
  const std::pair<int, ConnectionTestResult> cases[] = {
      {200, ConnectionTestResult::of("ok")},
      {401, ConnectionTestResult::of("invalid_api_key")},
      {403, ConnectionTestResult::of("permission_missing")},
      {429, ConnectionTestResult::of("rate_limited")},
      {502, ConnectionTestResult::of("service_unavailable")},
      {204, ConnectionTestResult::network_error("Vercel antwortete mit unerwartetem Status 204.")},
  };
  for (const auto& [status, result] : cases) {
    EXPECT_EQ(classify_vercel_answer(status), result) << status;
  }
}

TEST(ServiceTokens, CloudflareIsJudgedByItsVerdict) {
  // A 200 with success is ok only if the token's status is "active"; "disabled" is a
  // network_error. Code 1000 on a 401 means an invalid key, yet a 403 listing 10042 before 1000 is
  // permission_missing. Code 10100 has no status of its own, so the service's message is passed
  // on. For 429 and 500 the body need not even be JSON.
  const std::tuple<int, std::string_view, ConnectionTestResult> cases[] = {
      {200, R"({"success":true,"errors":[],"result":{"status":"active"}})",
       ConnectionTestResult::of("ok")},
      {200, R"({"success":true,"errors":[],"result":{"status":"disabled"}})",
       ConnectionTestResult::network_error("Cloudflare meldete einen unbekannten Fehler.")},
      {401, R"({"success":false,"errors":[{"code":1000,"message":"Invalid API Token"}]})",
       ConnectionTestResult::of("invalid_api_key")},
      {403,
       R"({"success":false,"errors":[{"code":10042,"message":"x"},{"code":1000,"message":"y"}]})",
       ConnectionTestResult::of("permission_missing")},
      {403, R"({"success":false,"errors":[{"code":9109,"message":"x"}],"result":null})",
       ConnectionTestResult::of("permission_missing")},
      {400, R"({"success":false,"errors":[{"code":10100,"message":"Zu viele Tokens"}]})",
       ConnectionTestResult::network_error("Zu viele Tokens")},
      {429, "egal", ConnectionTestResult::of("rate_limited")},
      {500, "egal", ConnectionTestResult::of("service_unavailable")},
  };
  for (const auto& [status, body, result] : cases) {
    EXPECT_EQ(classify_cloudflare_answer(status, body), result) << body;
  }
  // Besides plain text, a missing errors list, a fractional code and a result without a status are
  // unreadable: the answer must have the full form before its verdict counts.
  for (std::string_view unreadable : {"kein json", R"({"success":true})",
                                      R"({"success":false,"errors":[{"code":1.5,"message":"x"}]})",
                                      R"({"success":true,"errors":[],"result":{}})"}) {
    const ConnectionTestResult result = classify_cloudflare_answer(200, unreadable);
    EXPECT_EQ(result.status, "network_error") << unreadable;
    // Only the beginning is compared, because the detail after the colon depends on what was wrong
    // with the body.
    EXPECT_TRUE(result.message->starts_with("Cloudflare-Antwort konnte nicht gelesen werden: "))
        << unreadable;
  }
}

TEST(ServiceTokens, TheTokenTravelsAsBearerToItsPathOnly) {
  // The two services answer differently, a 401 here and an active token there, so swapped
  // addresses or classifiers would fail the checks.
  OneRouteDouble vercel("/v2/user", 401);
  OneRouteDouble cloudflare("/client/v4/user/tokens/verify", 200,
                            R"({"success":true,"errors":[],"result":{"status":"active"}})");
  const net::HttpClient client = net::general_http_client();
  EXPECT_EQ(test_vercel_token("tok-vercel", vercel.base_url(), client),
            ConnectionTestResult::of("invalid_api_key"));
  EXPECT_EQ(test_cloudflare_token("tok-cf", cloudflare.base_url(), client),
            ConnectionTestResult::of("ok"));
  // The count is asserted first, since the next lines index the list; it also shows that a 401 is
  // not tried again.
  ASSERT_EQ(vercel.requests().size(), 1u);
  EXPECT_EQ(vercel.requests()[0].target, "/v2/user");
  EXPECT_EQ(vercel.requests()[0].header("Authorization"), "Bearer tok-vercel");
  ASSERT_EQ(cloudflare.requests().size(), 1u);
  EXPECT_EQ(cloudflare.requests()[0].header("Authorization"), "Bearer tok-cf");

  // With no listener there is no status to classify, so the failed connection itself has to become
  // network_error.
  const std::string nobody = "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
  EXPECT_EQ(test_vercel_token("tok", nobody, client).status, "network_error");
}

TEST(ServiceTokens, ATokenIsNeverSentInTheClearOverANetwork) {
  const net::HttpClient client = net::general_http_client();
  // Being local is decided by the whole host: "127.0.0.1.example.test" only begins like a loopback
  // address, and the upper-case scheme does not help it. User information before a real loopback
  // host is refused too, as is a scheme other than HTTP.
  for (std::string_view base : {"http://192.0.2.1", "http://example.test", "ftp://192.0.2.1",
                                "HTTP://127.0.0.1.example.test", "http://user@127.0.0.1"}) {
    // The exact text matters here, because an unreachable host would also give network_error, but
    // with another message.
    EXPECT_EQ(test_vercel_token("tok", base, client),
              ConnectionTestResult::network_error(
                  "Der Test wurde nicht gesendet: die Adresse des Dienstes ist nicht "
                  "verschlüsselt."))
        << base;
    EXPECT_EQ(test_cloudflare_token("tok", base, client).message,
              test_vercel_token("tok", base, client).message)
        << base;
  }
}

}  // namespace
}  // namespace mirevast::settings
