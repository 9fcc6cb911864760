// The learning store at scale, in an encrypted database. Figures: recording one observation
// into a store of 10,000 candidates (half restating a candidate's proposal, half a new subject;
// median and 99th percentile, in microseconds of the thread's processor time, the wall time
// beside it); the start-up decay over 100,000 rows of which a third are stale (wall, aim below
// 500 ms), and the same with nothing stale; and list_learning of 2,000 learnings with their JSON
// (wall).
//   build/bench/learning_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/pool.hpp"
#include "db/statement.hpp"
#include "domains/learning/learning_candidate.hpp"
#include "domains/learning/learning_decay.hpp"
#include "domains/learning/learning_observation.hpp"
#include "domains/learning/learning_operations.hpp"
#include "seeded_pool.hpp"

#include "figures.hpp"

namespace {

using mirevast::bench::percentile;
using mirevast::bench::thread_cpu_us;

using namespace mirevast;
using Clock = std::chrono::steady_clock;

// Candidates "pattern:<i>" with the proposal "Vorschlag <i>", a third last seen 100 days ago.
std::string seed_candidates(int rows) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(rows) +
         ") INSERT INTO learning_candidates (account_scope, kind, subject, proposal, "
         "source_class, status, evidence_count, last_seen_at) SELECT 'local', "
         "'ai_inferred_pattern', 'pattern:' || i, 'Vorschlag ' || i, 'inference', CASE i % 2 "
         "WHEN 0 THEN 'active' ELSE 'candidate' END, i % 7, CASE i % 3 WHEN 0 THEN "
         "datetime('now', '-100 days') ELSE datetime('now') END FROM n;";
}

std::shared_ptr<db::Pool> pool_with(int rows) {
  std::string pattern = (std::filesystem::temp_directory_path() / "learning-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return nullptr;
  }
  return bench::seeded_pool(std::filesystem::path(pattern) / "learning.db", seed_candidates(rows));
}

// The store seeded with `rows` candidates and a connection to it, or none.
struct Seeded {
  std::shared_ptr<db::Pool> pool;
  std::optional<db::PooledConnection> connection;
};

std::optional<Seeded> seeded(benchmark::State& state, int rows) {
  Seeded out{pool_with(rows), std::nullopt};
  if (out.pool) {
    if (auto connection = out.pool->acquire()) {
      out.connection.emplace(std::move(*connection));
      return out;
    }
  }
  state.SkipWithError("could not seed the database");
  return std::nullopt;
}

double wall_ms_since(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

void BM_RecordObservation(benchmark::State& state) {
  constexpr int kCandidates = 10'000;
  constexpr int kSamples = 2'000;
  auto store = seeded(state, kCandidates);
  if (!store) {
    return;
  }
  db::PooledConnection& connection = *store->connection;
  for (auto _ : state) {
    std::vector<double> cpu_us;
    std::vector<double> wall_us;
    for (int i = 0; i < kSamples; ++i) {
      const int known = 1 + (i * 7919) % kCandidates;
      const std::string subject =
          i % 2 == 0 ? "pattern:" + std::to_string(known) : "pattern:neu-" + std::to_string(i);
      const std::string proposal = "Vorschlag " + std::to_string(known);
      const double cpu = thread_cpu_us();
      const auto started = Clock::now();
      auto recorded = learning::record_learning_observation(
          connection.get(), "local",
          {.experience_id = std::nullopt,
           .subject = subject,
           .proposal = proposal,
           .observed = "im Gespräch angegeben",
           .observed_at = std::nullopt,
           .source_class = learning::SourceClass::inference,
           .kind = learning::LearningKind::ai_inferred_pattern});
      wall_us.push_back(wall_ms_since(started) * 1000);
      cpu_us.push_back(thread_cpu_us() - cpu);
      if (!recorded) {
        state.SkipWithError("an observation failed");
        return;
      }
    }
    state.counters["median_us"] = percentile(cpu_us, 50);
    state.counters["p99_us"] = percentile(cpu_us, 99);
    state.counters["wall_median_us"] = percentile(wall_us, 50);
    state.counters["wall_p99_us"] = percentile(wall_us, 99);
  }
}
BENCHMARK(BM_RecordObservation)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExpireStaleLearnings(benchmark::State& state) {
  constexpr int kRows = 100'000;
  auto store = seeded(state, kRows);
  if (!store) {
    return;
  }
  db::PooledConnection& connection = *store->connection;
  std::vector<double> wall_ms;
  std::int64_t expired = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!db::execute_script(connection.get(),
                            "UPDATE learning_candidates SET status = 'active' WHERE status = "
                            "'expired'")) {
      state.SkipWithError("could not reset the rows");
      return;
    }
    state.ResumeTiming();
    const auto started = Clock::now();
    auto done = learning::expire_stale_learnings(connection.get());
    wall_ms.push_back(wall_ms_since(started));
    if (!done) {
      state.SkipWithError("the decay failed");
      return;
    }
    expired = *done;
  }
  // Once more with nothing left to retire: what every start pays for the look alone.
  const auto again = Clock::now();
  if (!learning::expire_stale_learnings(connection.get())) {
    state.SkipWithError("the decay failed");
    return;
  }
  state.counters["nothing_stale_ms"] = wall_ms_since(again);
  state.counters["median_ms"] = percentile(wall_ms, 50);
  state.counters["target_ms"] = 500;
  state.counters["expired"] = static_cast<double>(expired);
}
BENCHMARK(BM_ExpireStaleLearnings)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ListLearning(benchmark::State& state) {
  constexpr int kRows = 2'000;
  auto store = seeded(state, kRows);
  if (!store) {
    return;
  }
  db::PooledConnection& connection = *store->connection;
  std::vector<double> wall_ms;
  for (auto _ : state) {
    const auto started = Clock::now();
    auto listed = learning::list_learning(connection.get(), "local");
    if (!listed) {
      state.SkipWithError("the list failed");
      return;
    }
    Json out = Json::array();
    for (const learning::LearningCandidate& candidate : *listed) {
      out.push_back(learning::candidate_json(candidate));
    }
    benchmark::DoNotOptimize(out.dump());
    wall_ms.push_back(wall_ms_since(started));
  }
  state.counters["median_ms"] = percentile(wall_ms, 50);
  state.counters["p99_ms"] = percentile(wall_ms, 99);
}
BENCHMARK(BM_ListLearning)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
