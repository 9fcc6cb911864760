// The social sign-in at its two costs. A whole connect_instagram against the platforms'
// loopback stand-in with a fake default browser (listener, browser launch, redirect, code
// exchange, the page walk, token and row stored in an encrypted database), wall time; and what
// ten sign-ins that time out leave behind: the process's threads and open sockets after them,
// beside the same counts before.
//   build/bench/social_connect_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/social/connect_account.hpp"
#include "local_database.hpp"
#include "platform/linux/gio_url_opener.hpp"
#include "runtime/pending_sign_ins.hpp"
#include "support/fake_browser_profile.hpp"
#include "support/social_platforms_double.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

double millis_since(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

std::size_t entries_in(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

std::size_t open_sockets() {
  std::size_t sockets = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path(), ignored).string().starts_with("socket:")) {
      ++sockets;
    }
  }
  return sockets;
}

// A signed-out state with the Meta app's credentials, its browser and the stand-in's base.
bool prepare(runtime::AppState& app, testing::SocialPlatformsDouble& platforms) {
  auto pool = bench::migrated_pool("social-bench");
  if (!pool) {
    return false;
  }
  bench::sign_out(app, pool);
  app.platform.opener = std::make_shared<platform::GioUrlOpener>();
  app.services.provide(std::make_unique<runtime::PendingSignIns>());
  setenv("MIREVAST_TEST_PLATFORM_BASE", platforms.base_url().c_str(), 1);
  auto connection = app.pool->acquire();
  return connection && db::put_setting(connection->get(), "instagram_app_id", "123") &&
         settings::store_provider_api_key(*app.secrets, "instagram_client_secret",
                                          platform::SecretText("s3"));
}

void BM_ConnectInstagram(benchmark::State& state) {
  testing::FakeBrowserProfile browser("follow");
  testing::SocialPlatformsDouble platforms{{"123", "s3"}, {"ck", "cs"}};
  platforms.set_pages({{"P1", std::nullopt}, {"P2", "IG1"}});
  platforms.set_instagram_profile("IG1", {{"id", "IG1"}, {"username", "demo"}});
  runtime::AppState app;
  if (!prepare(app, platforms)) {
    state.SkipWithError("could not prepare the profile");
    return;
  }
  std::vector<double> runs;
  for (auto _ : state) {
    const auto started = Clock::now();
    auto view = social::connect_account(app, social::SocialPlatform::instagram);
    runs.push_back(millis_since(started));
    if (!view) {
      state.SkipWithError(social::describe(view.error()).c_str());
      return;
    }
  }
  state.counters["median_ms"] = bench::percentile(runs, 50);
  state.counters["p99_ms"] = bench::percentile(runs, 99);
}
BENCHMARK(BM_ConnectInstagram)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TimedOutSignIns(benchmark::State& state) {
  testing::FakeBrowserProfile browser("never");
  testing::SocialPlatformsDouble platforms{{"123", "s3"}, {"ck", "cs"}};
  runtime::AppState app;
  if (!prepare(app, platforms)) {
    state.SkipWithError("could not prepare the profile");
    return;
  }
  setenv("MIREVAST_TEST_OAUTH_TIMEOUT_S", "1", 1);
  const std::size_t threads_before = entries_in("/proc/self/task");
  const std::size_t sockets_before = open_sockets();
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      auto view = social::connect_account(app, social::SocialPlatform::instagram);
      if (view || !view.error().sign_in_cause ||
          view.error().sign_in_cause->kind != runtime::SignInFailure::Kind::timed_out) {
        state.SkipWithError("a sign-in did not time out");
        return;
      }
    }
  }
  state.counters["threads_before"] = static_cast<double>(threads_before);
  state.counters["threads_after"] = static_cast<double>(entries_in("/proc/self/task"));
  state.counters["sockets_before"] = static_cast<double>(sockets_before);
  state.counters["sockets_after"] = static_cast<double>(open_sockets());
}
BENCHMARK(BM_TimedOutSignIns)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
