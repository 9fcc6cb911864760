// Goals and the overview graph at scale. Signed out, in an encrypted database holding 10,000
// goals of the account and 100,000 further rows the graph counts (payouts, leads, invoices half
// of them linked to a payout, spread over two years): list_business_goals and
// get_brain_graph {"range":"30d"} as their commands run them (the account's scope, the reads,
// the answer's JSON), median and 99th percentile in milliseconds. Then the cloud graph, signed
// in against the loopback hosted backend with 1,000 rows in each of its eight tables: the nine
// counts one after the other, median and 99th percentile of the whole graph in milliseconds.
//   build/bench/goals_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/goals/brain_graph.hpp"
#include "domains/goals/goal_operations.hpp"
#include "runtime/app_state.hpp"
#include "seeded_database.hpp"
#include "support/hosted/goal_tables.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/memory_secret_store.hpp"

#include "figures.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kGoals = 10'000;
constexpr int kRowsPerTable = 33'334;  // payouts, leads and invoices: 100,002 rows
constexpr int kCloudRowsPerTable = 1'000;
constexpr int kSamples = 100;
constexpr const char* kEmail = "bench@example.test";

std::string numbers(int count) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") ";
}

// Rows of the signed-out account created over two years, so that a month's range holds a
// twenty-fourth of them.
std::string seed_rows() {
  const std::string created = "datetime('now', '-' || (i % 730) || ' days')";
  return numbers(kGoals) +
         "INSERT INTO business_goals (organization_id, goal_type, target_value_cents, "
         "period_start, period_end, title, current_value_cents, scope, created_at) SELECT 1, "
         "CASE i % 4 WHEN 0 THEN 'monthly_revenue' WHEN 1 THEN 'monthly_payouts' WHEN 2 THEN "
         "'monthly_cashflow' ELSE 'monthly_invoiced' END, 100000 + i, '2025-01-01', "
         "'2025-12-31', 'Ziel ' || i, i * 10, 'local', " +
         created + " FROM n;" + numbers(kRowsPerTable) +
         "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope, created_at) "
         "SELECT 1, date('2024-01-01', '+' || (i % 730) || ' days'), 1000 + i, 'local', " +
         created + " FROM n;" + numbers(kRowsPerTable) +
         "INSERT INTO leads (organization_id, scope, platform, platform_user_id, display_name, "
         "status, created_at) SELECT 1, 'local', 'instagram', 'user' || i, 'Kundin ' || i, "
         "'new', " +
         created + " FROM n;" + numbers(kRowsPerTable) +
         "INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, "
         "customer_address, subtotal_cents, tax_cents, total_cents, status, scope, payout_id, "
         "created_at) SELECT 1, printf('2025-%05d', i), '2025-01-01', 'Kunde ' || i, 'Straße', "
         "10000, 1900, 11900, 'issued', 'local', CASE i % 2 WHEN 0 THEN i END, " +
         created + " FROM n;";
}

void sign_out(runtime::AppState& state, std::shared_ptr<db::Pool> pool) {
  state.pool = std::move(pool);
  state.secrets = std::make_shared<platform::MemorySecretStore>();
  state.runtime_mode = runtime::RuntimeMode::development;
}

// Each sample is one whole call; `work` answers the JSON's size, 0 when it failed.
template <typename Work>
void report_spread(benchmark::State& state, Work work) {
  std::vector<double> whole;
  std::vector<double> cpu;
  std::size_t answered = 0;
  for (int i = 0; i < kSamples; ++i) {
    const auto started = Clock::now();
    const double cpu_started = bench::thread_cpu_us();
    answered = work();
    cpu.push_back((bench::thread_cpu_us() - cpu_started) / 1000.0);
    whole.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    if (answered == 0) {
      state.SkipWithError("the command failed");
      return;
    }
  }
  state.counters["answer_items"] = static_cast<double>(answered);
  state.counters["median_ms"] = bench::percentile(whole, 50);
  state.counters["p99_ms"] = bench::percentile(whole, 99);
  // Processor time, which other programs on a shared machine do not stretch.
  state.counters["cpu_median_ms"] = bench::percentile(cpu, 50);
}

void BM_ListBusinessGoals(benchmark::State& state) {
  const bench::SeededDatabase seeded("goals", seed_rows());
  const auto& pool = seeded.pool();
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  runtime::AppState app;
  sign_out(app, pool);
  for (auto _ : state) {
    report_spread(state, [&]() -> std::size_t {
      auto goals = goals::list_business_goals(app);
      if (!goals) {
        return 0;
      }
      const Json answer =
          base::prewritten_json(base::json_array_text(*goals, 320, goals::append_goal_json));
      benchmark::DoNotOptimize(answer);
      return goals->size();
    });
  }
}
BENCHMARK(BM_ListBusinessGoals)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LocalBrainGraph(benchmark::State& state) {
  const bench::SeededDatabase seeded("goals", seed_rows());
  const auto& pool = seeded.pool();
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  runtime::AppState app;
  sign_out(app, pool);
  for (auto _ : state) {
    report_spread(state, [&]() -> std::size_t {
      auto scope = goals::goal_scope(app);
      auto connection = app.pool->acquire();
      if (!scope || !connection) {
        return 0;
      }
      auto graph = goals::count_local_graph(connection->get(), *scope,
                                            goals::parse_brain_graph_range("30d"));
      return graph ? goals::hub_graph_json(*graph)["nodes"].size() : 0;
    });
  }
}
BENCHMARK(BM_LocalBrainGraph)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CloudBrainGraph(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = "passwort-bench"}),
                         "org-bench");
  testing::create_goal_tables(backend);
  for (const char* table :
       {"payouts", "commerce_invoices", "banking_transactions", "trading_analyses",
        "networking_leads", "memories", "knowledge_nodes"}) {
    backend.execute(std::string("CREATE TABLE ") + table +
                    " (id TEXT PRIMARY KEY, organization_id TEXT NOT NULL, payout_id TEXT, "
                    "created_at TEXT NOT NULL)");
  }
  for (const char* table :
       {"payouts", "commerce_invoices", "banking_transactions", "trading_analyses",
        "networking_leads", "memories", "knowledge_nodes"}) {
    backend.execute(numbers(kCloudRowsPerTable) + "INSERT INTO " + table +
                    " SELECT 'r' || i, 'org-bench', CASE i % 2 WHEN 0 THEN 'p' || i END, "
                    "strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (i % 730) || ' days') FROM n");
  }
  backend.execute(numbers(kCloudRowsPerTable) +
                  "INSERT INTO business_goals (organization_id, title, created_at) SELECT "
                  "'org-bench', 'Ziel ' || i, strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || "
                  "(i % 730) || ' days') FROM n");
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  const auto session =
      cloud::parse_token_response(200, backend.session_for(kEmail).dump(), cloud::unix_now());
  if (!session) {
    state.SkipWithError("no session");
    return;
  }
  for (auto _ : state) {
    report_spread(state, [&]() -> std::size_t {
      auto graph = goals::count_cloud_graph(settings, session->access_token.view(),
                                            goals::parse_brain_graph_range("30d"));
      return graph ? goals::hub_graph_json(*graph)["nodes"].size() : 0;
    });
  }
}
BENCHMARK(BM_CloudBrainGraph)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
