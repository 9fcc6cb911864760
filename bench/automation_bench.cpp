// The recurring jobs' runner, signed out in an encrypted database: one pass over 10,000 due
// reminders (wall time, each run claimed and recorded in its own transaction), the slot of a
// one-minute job 70 days behind (the closed form, per call), and the runner's processor time per
// hour with 100 jobs of which none is due (one pass's thread time × 120 passes an hour).
//   build/bench/automation_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/automation_runner_loop.hpp"
#include "app/domain_services.hpp"
#include "base/rfc3339_time.hpp"
#include "domains/automation/automation_service.hpp"
#include "domains/automation/run_slot.hpp"
#include "figures.hpp"
#include "local_database.hpp"

namespace {

using namespace mirevast;
using std::chrono::sys_seconds;

// Each benchmark builds its own state; the two that run passes fill a fresh database through
// runner_state and freeze the service's clock at 12:30, so the seeded next_run_at alone decides
// whether a job is due. The pass over due jobs rewinds its rows between iterations, while the idle
// one can repeat without a reset. The slot benchmark needs no database and calls the resolver
// directly with fixed times.
constexpr int kDueJobs = 10'000;
constexpr int kIdleJobs = 100;
constexpr int kPassesPerHour = 120;

class FixedClock final : public automation::Clock {
 public:
  std::chrono::system_clock::time_point now() const override {
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        base::parse_rfc3339("2025-01-10T12:30:00Z").value());
  }
};

// `count` hourly reminders whose next run is at `next`.
std::string jobs_seed(int count, std::string_view next) {
  // The recursion yields its first row before it tests the limit, so a count below 1 still inserts
  // one job. The 06:00 anchor puts both 09:00 and 13:00 on the hourly grid.
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) +
         ") INSERT INTO automation_jobs (scope, kind, title, text, schedule, anchor_at, "
         "next_run_at, status) SELECT 'local', 'reminder', 'Auftrag ' || i, 'Text', "
         "'{\"kind\":\"every\",\"minutes\":60}', '2025-01-10T06:00:00Z', '" +
         std::string(next) + "', 'active' FROM n;";
}

bool runner_state(runtime::AppState& state, std::string_view prefix, const std::string& seed) {
  auto pool = bench::migrated_pool(prefix, seed);
  if (!pool) {
    return false;
  }
  // The pool is moved into the state here, and the services must be provided before the clock can
  // be set on one of them.
  bench::sign_out(state, std::move(pool));
  app::provide_domain_services(state);
  state.service<automation::AutomationService>().set_clock(std::make_shared<FixedClock>());
  return true;
}

void BM_PassOverTenThousandDueJobs(benchmark::State& bench_state) {
  runtime::AppState state;
  // 09:00 lies three and a half hours before the fixed 12:30, so every seeded job is due.
  if (!runner_state(state, "automation-pass-bench", jobs_seed(kDueJobs, "2025-01-10T09:00:00Z"))) {
    bench_state.SkipWithError("no database");
    return;
  }
  std::size_t recorded = 0;
  for (auto _ : bench_state) {
    recorded = app::run_automation_pass(state);
    bench_state.PauseTiming();
    auto connection = state.pool->acquire();
    // Puts all jobs back to 09:00 and drops their recorded runs with timing paused, so the next
    // pass meets the same work and the reset stays out of the figure.
    if (!connection || !db::execute_script(connection->get(),
                                           "DELETE FROM automation_runs; UPDATE automation_jobs "
                                           "SET next_run_at = '2025-01-10T09:00:00Z';")) {
      bench_state.SkipWithError("no reset");
      return;
    }
    bench_state.ResumeTiming();
  }
  bench_state.counters["runs"] = static_cast<double>(recorded);
}
BENCHMARK(BM_PassOverTenThousandDueJobs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_ResolveSlotSeventyDaysBehind(benchmark::State& bench_state) {
  const auto at = [](std::string_view text) {
    return std::chrono::floor<std::chrono::seconds>(base::parse_rfc3339(text).value());
  };
  const sys_seconds anchor = at("2025-01-01T00:00:00Z");
  const sys_seconds next = at("2025-01-01T00:01:00Z");
  // 70 days and 30 seconds after `next`: 70 × 1,440 = 100,800 one-minute steps lie between, and
  // the last is half a minute old.
  const sys_seconds now = at("2025-03-12T00:01:30Z");
  // Looked up once, outside the loop, so the per-call time excludes finding the zone.
  const auto zone = automation::machine_zone();
  for (auto _ : bench_state) {
    benchmark::DoNotOptimize(
        automation::resolve_run_slot(automation::EverySchedule{1}, anchor, next, now, *zone));
  }
}
BENCHMARK(BM_ResolveSlotSeventyDaysBehind)->Unit(benchmark::kNanosecond);

void BM_IdleRunnerPerHour(benchmark::State& bench_state) {
  runtime::AppState state;
  // 13:00 is half an hour after the fixed clock, so no pass finds work.
  if (!runner_state(state, "automation-idle-bench", jobs_seed(kIdleJobs, "2025-01-10T13:00:00Z"))) {
    bench_state.SkipWithError("no database");
    return;
  }
  double cpu_us = 0;
  std::int64_t passes = 0;
  for (auto _ : bench_state) {
    const double before = bench::thread_cpu_us();
    benchmark::DoNotOptimize(app::run_automation_pass(state));
    cpu_us += bench::thread_cpu_us() - before;
    ++passes;
  }
  bench_state.counters["cpu_ms_per_pass"] = cpu_us / 1e3 / static_cast<double>(passes);
  // Microseconds become milliseconds per pass, then an hour's worth: 50 µs a pass gives 0.05 ms,
  // and 6 ms an hour.
  bench_state.counters["cpu_ms_per_hour"] =
      cpu_us / 1e3 / static_cast<double>(passes) * kPassesPerHour;
}
BENCHMARK(BM_IdleRunnerPerHour)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
