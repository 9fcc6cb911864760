// A complete password sign-in on loopback: the token request, the account-state check, the
// session stored in the real keyring, and the organisation lookup the first cloud operation
// makes. Needs a keyring session:
//   dbus-run-session -- scripts/with-keyring build/bench/password_sign_in_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "cloud/auth_client.hpp"
#include "cloud/organization.hpp"
#include "cloud/session_store.hpp"
#include "domains/cloud_account/account_sign_in.hpp"
#include "platform/linux/libsecret_secret_store.hpp"
#include "runtime/app_state.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace {

using namespace mirevast;

constexpr const char* kEmail = "bench@example.test";
constexpr const char* kPassword = "passwort-bench";

// One sign-in; false, with the reason given to the benchmark, when any step fails.
bool sign_in_once(benchmark::State& state, runtime::AppState& app,
                  const cloud::CloudSettings& settings) {
  auto session = cloud::sign_in_with_password(settings, kEmail, kPassword);
  if (!session) {
    state.SkipWithError(("sign-in: " + describe(session.error())).c_str());
    return false;
  }
  std::string token(session->access_token.view());
  auto account = cloud_account::finish_account_sign_in(app, settings, std::move(*session));
  if (!account) {
    state.SkipWithError(("finish: " + cloud_account::describe(account.error())).c_str());
    return false;
  }
  cloud::OrganizationCache cache;  // empty, so that the lookup is sent every time
  auto organization = cloud::resolve_cloud_organization(token, settings, cache);
  platform::wipe_string(token);
  if (!organization) {
    state.SkipWithError(("organisation: " + describe(organization.error())).c_str());
    return false;
  }
  return true;
}

void BM_PasswordSignIn(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = kPassword}), "org-bench");
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  runtime::AppState app;
  auto keyring = std::make_shared<platform::LibsecretSecretStore>(
      "com.kelmaro.app", "com.kelmaro.app.bench-" + std::to_string(getpid()));
  app.secrets = keyring;
  for (auto _ : state) {
    if (!sign_in_once(state, app, settings)) {
      break;
    }
  }
  (void)cloud::delete_cloud_session(*keyring);
}
BENCHMARK(BM_PasswordSignIn)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
