// Payouts at scale. Locally: 100,000 payouts of one account over two years in an encrypted
// database; list_payouts as its command runs it (the scope, the rows written as the answer's JSON
// text) and the month-against-month comparison, median and 99th percentile in milliseconds. In the
// cloud: the comparison over 5,000 payouts of the month at the loopback hosted backend capped at
// 1,000 rows a read, with the requests it took and the wall time of one call.
//   build/bench/payouts_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/cloud_session.hpp"
#include "db/pool.hpp"
#include "domains/payouts/local_payouts.hpp"
#include "domains/payouts/payout_analytics.hpp"
#include "runtime/app_state.hpp"
#include "seeded_pool.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/payout_functions.hpp"
#include "support/memory_secret_store.hpp"

#include "figures.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kLocalPayouts = 100'000;
constexpr int kCloudPayouts = 5'000;
constexpr int kCloudRowCap = 1'000;
constexpr int kSamples = 20;

const payouts::PayoutPeriods kJuneAgainstMay{"2025-06-01", "2025-06-30", "2025-05-01",
                                             "2025-05-31"};

// Days over two years, amounts between 1 and 1,000 €.
std::string seed_rows() {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kLocalPayouts) +
         ") INSERT INTO payouts (organization_id, occurred_on, amount_cents, currency, "
         "description, scope) SELECT 1, date('2024-07-01', '+' || (i % 730) || ' days'), "
         "100 + (i * 7919) % 100000, 'EUR', 'Zahlung ' || i, 'local' FROM n;";
}

// Signed out in the development program: the scope is "local".
class LocalAccount {
 public:
  LocalAccount() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "payouts-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    state.pool = bench::seeded_pool(dir_ / "payouts.db", seed_rows());
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.runtime_mode = runtime::RuntimeMode::development;
  }
  ~LocalAccount() {
    state.pool.reset();
    std::filesystem::remove_all(dir_);
  }

  runtime::AppState state;

 private:
  std::filesystem::path dir_;
};

double percentile(std::vector<double> values, std::size_t per_hundred) {
  std::ranges::sort(values);
  return values[values.size() * per_hundred / 100];
}

// The whole call's spread; `work` answers the milliseconds of its read (for the list: the rows
// written as its text), or a negative number when it failed.
template <typename Work>
void report_spread(benchmark::State& state, Work work) {
  std::vector<double> whole;
  std::vector<double> cpu;
  std::vector<double> reads;
  for (int i = 0; i < kSamples; ++i) {
    const auto started = Clock::now();
    const double cpu_started = bench::thread_cpu_us();
    const double read_ms = work();
    if (read_ms < 0) {
      state.SkipWithError("the command failed");
      return;
    }
    cpu.push_back((bench::thread_cpu_us() - cpu_started) / 1000.0);
    whole.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    reads.push_back(read_ms);
  }
  state.counters["median_ms"] = percentile(whole, 50);
  // Processor time, which other programs on a shared machine do not stretch.
  state.counters["cpu_median_ms"] = percentile(cpu, 50);
  state.counters["p99_ms"] = percentile(whole, 99);
  state.counters["read_median_ms"] = percentile(reads, 50);
}

void BM_ListPayouts(benchmark::State& state) {
  LocalAccount account;
  if (!account.state.pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  std::string last;
  for (auto _ : state) {
    report_spread(state, [&] {
      const auto started = Clock::now();
      auto text = payouts::payouts_json_text(account.state);
      if (!text) {
        return -1.0;
      }
      const double read_ms =
          std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      const Json answer = base::prewritten_json(*text);
      benchmark::DoNotOptimize(answer);
      last = std::move(*text);
      return read_ms;
    });
  }
  state.counters["payouts"] = static_cast<double>(Json::parse(last).size());
}
BENCHMARK(BM_ListPayouts)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LocalPeriodAnalytics(benchmark::State& state) {
  LocalAccount account;
  if (!account.state.pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  for (auto _ : state) {
    report_spread(state, [&] {
      const auto started = Clock::now();
      auto analytics = payouts::local_payout_period_analytics(account.state, kJuneAgainstMay);
      benchmark::DoNotOptimize(analytics);
      return analytics ? std::chrono::duration<double, std::milli>(Clock::now() - started).count()
                       : -1.0;
    });
  }
}
BENCHMARK(BM_LocalPeriodAnalytics)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CloudPeriodAnalyticsUnderRowCap(benchmark::State& state) {
  testing::HostedBackend backend;
  testing::serve_payout_functions(backend);
  backend.add_organization("org-bench", "Bench GmbH");
  const std::string email = "bench@example.test";
  backend.add_membership(backend.add_user({.email = email, .password = "passwort-bench"}),
                         "org-bench");
  backend.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kCloudPayouts) +
      ") INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, currency, "
      "description) SELECT 'p-' || i, 'org-bench', date('2025-06-01', '+' || (i % 30) || "
      "' days'), 100, 'EUR', 'Zahlung ' || i FROM n;");
  backend.set_max_rows(kCloudRowCap);
  auto session =
      cloud::parse_token_response(200, backend.session_for(email).dump(), cloud::unix_now());
  if (!session) {
    state.SkipWithError("no session");
    return;
  }
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  for (auto _ : state) {
    backend.clear_requests();
    const auto started = Clock::now();
    auto analytics = payouts::cloud_payout_period_analytics(settings, session->access_token.view(),
                                                            kJuneAgainstMay);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!analytics || analytics->current_total_cents != 100 * kCloudPayouts) {
      state.SkipWithError("the comparison is wrong or failed");
      return;
    }
    state.counters["requests"] = static_cast<double>(backend.requests().size());
    state.counters["wall_ms"] = ms;
  }
}
BENCHMARK(BM_CloudPeriodAnalyticsUnderRowCap)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
