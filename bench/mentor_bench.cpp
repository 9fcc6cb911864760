// The mentor's focus at scale, signed out in an encrypted database of the development build:
// mentor_focus over 2,000 local invoices (half of them overdue, a tenth part-paid) and 200 goals,
// with the settled tasks and the declines it reads (median and 99th percentile in milliseconds).
//   build/bench/mentor_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "domains/mentor/mentor_focus.hpp"
#include "local_database.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kInvoices = 2'000;
constexpr int kGoals = 200;
constexpr int kSamples = 50;

std::string seed() {
  const std::string invoices = std::to_string(kInvoices);
  const std::string goals = std::to_string(kGoals);
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + invoices +
         ") INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, "
         "subtotal_cents, tax_cents, total_cents, status, scope, due_on) SELECT 1, 'R-' || i, "
         "'2024-01-01', 'Kunde ' || (i % 97), 10000 + i * 13, 0, 10000 + i * 13, 'issued', "
         "'local', date('2024-02-14', '+' || (i % 60) || ' days') FROM n;"
         "INSERT INTO invoice_payments (invoice_id, paid_on, amount_cents) SELECT id, "
         "'2024-02-01', 5000 FROM invoices WHERE id % 10 = 0;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         goals +
         ") INSERT INTO business_goals (organization_id, scope, title, goal_type, "
         "target_value_cents, current_value_cents, progress_recorded_at, currency, period_start, "
         "period_end) SELECT 1, 'local', 'Ziel ' || i, 'monthly_revenue', 100000, i * 300, "
         "datetime('now'), 'EUR', '2024-03-01', date('2024-03-01', '+' || (i % 40) || ' days') "
         "FROM n;"
         "INSERT INTO mentor_focus_tasks (scope, subject_kind, subject_id, rule_id, step, "
         "at_stake_cents, status) SELECT 'local', 'invoice', CAST(id AS TEXT), "
         "'mentor.overdue-receivable', 's', total_cents, CASE WHEN id % 3 = 0 THEN 'declined' "
         "ELSE 'accepted' END FROM invoices WHERE id % 20 = 0;";
}

void BM_MentorFocusOverTwoThousandInvoices(benchmark::State& bench_state) {
  runtime::AppState state;
  auto pool = bench::migrated_pool("mentor-focus-bench", seed());
  if (!pool) {
    bench_state.SkipWithError("no database");
    return;
  }
  bench::sign_out(state, pool);
  std::vector<double> samples;
  std::size_t items = 0;
  for (auto _ : bench_state) {
    for (int i = 0; i < kSamples; ++i) {
      const auto started = Clock::now();
      auto reply = mentor::mentor_focus(state, "2024-03-15");
      samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
      if (!reply) {
        bench_state.SkipWithError("mentor_focus failed");
        return;
      }
      items = reply->items.size();
    }
  }
  bench_state.counters["items"] = static_cast<double>(items);
  bench_state.counters["p50_ms"] = bench::percentile(samples, 50);
  bench_state.counters["p99_ms"] = bench::percentile(samples, 99);
}
BENCHMARK(BM_MentorFocusOverTwoThousandInvoices)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
