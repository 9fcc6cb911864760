// Commerce at scale: the local monthly recurring revenue over 10,000 subscriptions of the
// signed-out account (median and 99th percentile per call, in milliseconds); the account's
// cloud subscription list of 2,500 rows under the hosted backend's 1,000-row cap (wall time,
// requests); and the connected store's customer list at its limit of 40 pages of 250 from a TLS
// stand-in of the store in this process (wall time, and how far the process's peak resident
// memory grew, which holds the stand-in's answers as well as the list).
//   build/bench/commerce_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cloud/auth_client.hpp"
#include "domains/commerce/commerce_cloud.hpp"
#include "domains/commerce/local_subscriptions.hpp"
#include "domains/shopify/shop_admin_client.hpp"
#include "figures.hpp"
#include "runtime/app_state.hpp"
#include "seeded_pool.hpp"
#include "support/hosted/commerce_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/memory_secret_store.hpp"
#include "support/shop_admin_server.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

// At least one subscription more than fits in a single answer is needed for the cloud list to be
// read in pages; 2,500 rows under a cap of 1,000 need at least three answers.
constexpr int kLocalSubscriptions = 10'000;
constexpr int kCloudSubscriptions = 2'500;
constexpr int kCloudRowCap = 1'000;
constexpr int kSamples = 200;

// The duration keeps fractions of a millisecond, so a call that takes 0.25 ms counts as 0.25 and
// not as 0. The steady clock does not jump when the system time is set.
double millis_since(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// Half monthly, half yearly, four in five active.
std::string seed_rows() {
  // One statement counts i from 1 to the row total and derives every column from it. Row 10 is
  // monthly (10 % 2 is 0), paused (10 % 5 is 0), costs 110 cents and started on 2024-01-11. As 2
  // and 5 share no factor, the paused rows fall evenly on both intervals: 4,000 active monthly and
  // 4,000 active yearly ones.
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kLocalSubscriptions) +
         ") INSERT INTO subscriptions (organization_id, customer_name, plan_name, amount_cents, "
         "currency, interval, status, started_at, scope) SELECT 1, 'Kunde ' || i, 'Pro', 100 + "
         "i % 5000, 'EUR', CASE i % 2 WHEN 0 THEN 'monthly' ELSE 'yearly' END, CASE i % 5 WHEN "
         "0 THEN 'paused' ELSE 'active' END, date('2024-01-01', '+' || (i % 700) || ' days'), "
         "'local' FROM n;";
}

// Peak resident memory of the process so far, in MiB.
double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, hence the division by 1024. It is a high-water mark that does
  // not fall when memory is freed, so only growth between two readings tells anything.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LocalMonthlyRecurringRevenue(benchmark::State& state) {
  // mkdtemp writes the name it chose over the six X in place, so it needs this writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "commerce-bench-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(pattern.data());
  runtime::AppState app;
  app.pool = bench::seeded_pool(dir / "commerce.db", seed_rows());
  app.secrets = std::make_shared<platform::MemorySecretStore>();
  app.runtime_mode = runtime::RuntimeMode::development;
  if (!app.pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  for (auto _ : state) {
    std::vector<double> millis;
    // The samples are taken inside a single iteration, since the percentiles need the time of each
    // call and the library reports only a mean. One percent of 200 calls is two, so the 99th
    // percentile rests on the slowest few.
    for (int i = 0; i < kSamples; ++i) {
      const auto started = Clock::now();
      auto cents = commerce::local_monthly_recurring_cents(app);
      // The time is taken before the result is checked, so the check is not part of it.
      millis.push_back(millis_since(started));
      if (!cents) {
        state.SkipWithError("the sum failed");
        return;
      }
      benchmark::DoNotOptimize(*cents);
    }
    state.counters["median_ms"] = bench::percentile(millis, 50);
    state.counters["p99_ms"] = bench::percentile(millis, 99);
  }
  // The state gives up its pool before the folder with the database goes.
  app.pool.reset();
  std::filesystem::remove_all(dir);
}
// One iteration is all 200 calls, so the time the library prints is their sum; the figures per
// call are in the counters.
BENCHMARK(BM_LocalMonthlyRecurringRevenue)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CloudSubscriptionListUnderRowCap(benchmark::State& state) {
  testing::HostedBackend backend;
  testing::create_commerce_record_tables(backend);
  backend.add_organization("org-bench", "Bench GmbH");
  const std::string email = "bench@example.test";
  // The membership needs the id of the user, so the user is added first, within the argument.
  backend.add_membership(backend.add_user({.email = email, .password = "passwort-bench"}),
                         "org-bench");
  backend.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kCloudSubscriptions) +
      ") INSERT INTO commerce_customer_subscriptions (id, organization_id, customer_name, "
      "plan_name, amount_cents, currency, interval, started_at) SELECT 's-' || i, 'org-bench', "
      "'Kunde ' || i, 'Pro', 4900, 'EUR', 'monthly', date('2024-01-01', '+' || (i % 700) || "
      "' days') FROM n;");
  backend.set_max_rows(kCloudRowCap);
  // The backend's token answer goes through the client's own parser, which yields the access token
  // the list is fetched with.
  auto session =
      cloud::parse_token_response(200, backend.session_for(email).dump(), cloud::unix_now());
  if (!session) {
    state.SkipWithError("no session");
    return;
  }
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  for (auto _ : state) {
    // Cleared in each pass, so the counter holds the requests of one fetch and none of the setup
    // or of earlier passes.
    backend.clear_requests();
    const auto started = Clock::now();
    auto rows =
        commerce::fetch_cloud_customer_subscriptions(settings, session->access_token.view());
    const double ms = millis_since(started);
    // The exact count matters: a client that stopped at the first capped answer would bring 1,000
    // rows without an error and look fast.
    if (!rows || rows->size() != static_cast<std::size_t>(kCloudSubscriptions)) {
      state.SkipWithError("the list is short or failed");
      return;
    }
    // Counters are assigned, not summed, so they show the last of the five passes.
    state.counters["requests"] = static_cast<double>(backend.requests().size());
    state.counters["wall_ms"] = ms;
  }
}
BENCHMARK(BM_CloudSubscriptionListUnderRowCap)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ShopCustomersFortyPages(benchmark::State& state) {
  testing::ShopAdminServer store;
  // Page size times page limit, 250 times 40, fills the last page the client may ask for. The
  // 10,000 checked below is this product and must change with either constant.
  store.add_customers(shopify::kCustomerPageSize * shopify::kMaxCustomerPages);
  shopify::ShopAdmin admin;
  admin.base_address = "https://demo.myshopify.com";
  admin.access_token = "shpat_bench";
  admin.connect_to = store.connect_to();
  // Read after the customers are added, so the memory for seeding them is already in the peak and
  // not in the growth.
  const double rss_before = peak_rss_mib();
  for (auto _ : state) {
    const auto started = Clock::now();
    auto customers = shopify::fetch_shopify_customers(admin);
    const double ms = millis_since(started);
    if (!customers || customers->size() != 10'000U) {
      state.SkipWithError("the list is short or failed");
      return;
    }
    state.counters["wall_ms"] = ms;
  }
  // The growth spans all passes: a later one adds to it only where it exceeds the peak of those
  // before.
  state.counters["peak_rss_growth_mib"] = peak_rss_mib() - rss_before;
  // The store's request log is not cleared between passes, so it is divided by their number: 120
  // requests in 3 passes are 40 per fetch.
  state.counters["requests"] =
      static_cast<double>(store.requests().size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShopCustomersFortyPages)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
