// The shop connection at its two costs. A whole connect_shopify against the store's TLS
// stand-in with a fake default browser (listener, browser launch, authorize page and redirect,
// code exchange, shop read, token and row stored in an encrypted database): wall time and the
// requests the store saw per connect. And get_shopify_status, which the settings card asks on
// every load: the settings, the newest row and the token's presence, per call.
//   build/bench/shopify_connect_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "domains/shopify/connect_shop.hpp"
#include "domains/shopify/shop_app_settings.hpp"
#include "domains/shopify/shop_status.hpp"
#include "local_database.hpp"
#include "platform/linux/gio_url_opener.hpp"
#include "runtime/pending_sign_ins.hpp"
#include "support/fake_browser_profile.hpp"
#include "support/shop_admin_server.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

double millis_since(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// A signed-out state with the shop app's credentials, its browser and the store's stand-in.
bool prepare(runtime::AppState& app, testing::ShopAdminServer& store) {
  auto pool = bench::migrated_pool("shopify-bench");
  if (!pool) {
    return false;
  }
  bench::sign_out(app, pool);
  app.platform.opener = std::make_shared<platform::GioUrlOpener>();
  app.services.provide(std::make_unique<runtime::PendingSignIns>());
  setenv("MIREVAST_TEST_CONNECT_TO", store.connect_to().c_str(), 1);
  setenv("MIREVAST_TEST_CA_FILE", store.ca_file().c_str(), 1);
  store.set_app("id", "s3");
  return shopify::save_shopify_app_settings(app, "demo", "id", platform::SecretText("s3"))
      .has_value();
}

void BM_ConnectShopify(benchmark::State& state) {
  testing::FakeBrowserProfile browser("follow");
  testing::ShopAdminServer store;
  runtime::AppState app;
  if (!prepare(app, store)) {
    state.SkipWithError("could not prepare the profile");
    return;
  }
  std::vector<double> runs;
  for (auto _ : state) {
    const auto started = Clock::now();
    auto info = shopify::connect_shopify_flow(app);
    runs.push_back(millis_since(started));
    if (!info) {
      state.SkipWithError(shopify::describe(info.error()).c_str());
      return;
    }
  }
  state.counters["median_ms"] = bench::percentile(runs, 50);
  state.counters["p99_ms"] = bench::percentile(runs, 99);
  state.counters["requests_per_connect"] =
      static_cast<double>(store.requests().size()) / static_cast<double>(runs.size());
}
BENCHMARK(BM_ConnectShopify)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShopifyStatus(benchmark::State& state) {
  testing::FakeBrowserProfile browser("follow");
  testing::ShopAdminServer store;
  runtime::AppState app;
  if (!prepare(app, store) || !shopify::connect_shopify_flow(app)) {
    state.SkipWithError("could not connect the shop");
    return;
  }
  std::vector<double> runs;
  for (auto _ : state) {
    const auto started = Clock::now();
    auto status = shopify::shopify_connection_status(app, "local");
    runs.push_back(millis_since(started));
    if (!status || *status != shopify::ConnectionStatus::connected) {
      state.SkipWithError("the shop is not connected");
      return;
    }
  }
  state.counters["median_ms"] = bench::percentile(runs, 50);
  state.counters["p99_ms"] = bench::percentile(runs, 99);
}
BENCHMARK(BM_ShopifyStatus)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
