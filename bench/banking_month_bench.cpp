// The cash-flow figures at scale. Locally: 200,000 bookings of one account in an encrypted
// database, summed over the whole year they span and over one month (two aggregate statements,
// as cashflow_summary runs them; median in milliseconds). In the cloud account: 10,000 bookings
// of one month at the loopback hosted backend, which answers at most 1,000 rows a request, read
// whole and summed as cloud_cashflow_summary does (requests and wall time in milliseconds).
//   build/bench/banking_month_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cloud/hosted_settings.hpp"
#include "db/cipher/key.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "db/statement.hpp"
#include "domains/banking/banking_store.hpp"
#include "domains/banking/cashflow.hpp"
#include "support/hosted/banking_functions.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kLocalBookings = 200'000;
constexpr int kCloudBookings = 10'000;
constexpr int kSamples = 30;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// A year of bookings, every third one income, spread over the days of 2024.
std::string local_rows() {
  return "INSERT INTO bank_imports (organization_id, original_filename, storage_path, format, "
         "row_count, scope) VALUES (1, 'bench.csv', '/bench.csv', 'csv', " +
         std::to_string(kLocalBookings) +
         ", 'local');"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kLocalBookings) +
         ") INSERT INTO bank_transactions (organization_id, bank_import_id, occurred_on, "
         "description, amount_cents, direction, scope) SELECT 1, 1, date('2024-01-01', '+' || (i "
         "% 366) || ' days'), 'Buchung ' || i, 100 + i % 9000, CASE i % 3 WHEN 0 THEN 'income' "
         "ELSE 'expense' END, 'local' FROM n;";
}

std::shared_ptr<db::Pool> seeded_pool() {
  std::string pattern = (std::filesystem::temp_directory_path() / "banking-bench-XXXXXX").string();
  const std::filesystem::path dir(mkdtemp(pattern.data()));
  auto key =
      db::cipher::Key::parse("x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
  auto pool = db::Pool::open(dir / "banking.db", *key);
  if (!pool) {
    return nullptr;
  }
  auto connection = (*pool)->acquire();
  if (!connection || !db::run_migrations(connection->get()) ||
      !db::execute_script(connection->get(), local_rows())) {
    return nullptr;
  }
  return *pool;
}

void BM_LocalCashflow(benchmark::State& state, const char* from, const char* to) {
  const auto pool = seeded_pool();
  if (!pool) {
    state.SkipWithError("the database could not be seeded");
    return;
  }
  auto connection = pool->acquire();
  std::vector<double> samples;
  std::int64_t income = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      const auto start = Clock::now();
      income =
          *banking::sum_bank_transactions_in_range(connection->get(), "local", "income", from, to);
      const auto expenses =
          banking::sum_bank_transactions_in_range(connection->get(), "local", "expense", from, to);
      benchmark::DoNotOptimize(expenses);
      samples.push_back(ms_since(start));
    }
  }
  state.counters["median_ms"] = median(samples);
  state.counters["income_cents"] = static_cast<double>(income);
}
BENCHMARK_CAPTURE(BM_LocalCashflow, year_200k, "2024-01-01", "2024-12-31")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalCashflow, month_of_200k, "2024-03-01", "2024-03-31")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_CloudCashflow(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_organization("o1", "Bench GmbH");
  const std::string user = backend.add_user({.email = "bench@example.test", .password = "pw"});
  backend.add_membership(user, "o1", "owner");
  testing::serve_banking(backend);
  backend.execute(
      "INSERT INTO banking_imports (id, organization_id, original_filename, storage_path, "
      "format, row_count, statement_fingerprint) VALUES ('i1', 'o1', 'b.csv', 'sources/b', "
      "'csv', " +
      std::to_string(kCloudBookings) +
      ", 'f');"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kCloudBookings) +
      ") INSERT INTO banking_transactions (id, organization_id, bank_import_id, occurred_on, "
      "description, amount_cents, direction, booking_identity, account_key) SELECT 't' || i, "
      "'o1', 'i1', printf('2024-03-%02d', 1 + i % 31), 'Buchung ' || i, 100 + i % 9000, CASE i "
      "% 3 WHEN 0 THEN 'income' ELSE 'expense' END, 'ref:' || i, '' FROM n;");
  backend.set_max_rows(1000);
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  const std::string token =
      backend.session_for("bench@example.test")["access_token"].get<std::string>();
  std::vector<double> samples;
  std::size_t requests = 0;
  std::int64_t expenses = 0;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      backend.clear_requests();
      const auto start = Clock::now();
      auto summary = banking::cloud_cashflow_summary(settings, token, "2024-03-01", "2024-03-31");
      samples.push_back(ms_since(start));
      if (!summary) {
        state.SkipWithError("the cloud read failed");
        return;
      }
      expenses = summary->expenses_cents;
      requests = std::ranges::count_if(backend.requests(), [](const auto& request) {
        return request.path() == "/rest/v1/banking_transactions";
      });
    }
  }
  state.counters["median_ms"] = median(samples);
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["expenses_cents"] = static_cast<double>(expenses);
}
BENCHMARK(BM_CloudCashflow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
