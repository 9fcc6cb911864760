// The local memory store at scale: N memories of one scope (the argument: 10,000, 100,000 or
// 1,000,000) in an encrypted database, a tenth of them pending, rejected or replaced by a
// correction, beside a thousand of another scope. Figures: the memory lookup a chat turn makes
// (the live memories that bear on the question, best ten), and a forget request naming one
// memory; median and 99th percentile of each, in microseconds of the thread's own processor
// time (a shared machine stretches the wall time, given beside it), paired with the floor of
// the same run: reading one memory by its id on the same connection, and for the forget request
// also the smallest write, one row deleted in a transaction of its own, whose commit a forget
// request cannot avoid.
//   build/bench/memory_store_bench --benchmark_filter='/100000'

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "db/immediate_transaction.hpp"
#include "db/pool.hpp"
#include "domains/memory/forget/memory_forget.hpp"
#include "domains/memory/memory_context.hpp"
#include "seeded_pool.hpp"

#include "figures.hpp"

namespace {

using mirevast::bench::percentile;
using mirevast::bench::thread_cpu_us;

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kForeign = 1000;

// Every memory has its own code word, so a forget request names exactly one; every tenth
// memory is pending, rejected or corrected by the memory after it. The memories of the other
// scope follow.
std::string seed_rows(int memories) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(memories + kForeign) +
         ") INSERT INTO memories (id, type, content, source, validation_status, account_scope, "
         "supersedes_id) SELECT i, 'fact', 'Lieferant Code' || printf('%07d', i) || ' liefert "
         "dienstags', 'chat', CASE i % 30 WHEN 0 THEN 'pending' WHEN 10 THEN 'rejected' ELSE "
         "'confirmed' END, CASE WHEN i > " +
         std::to_string(memories) +
         " THEN 'cloud:other' ELSE 'local' END, CASE WHEN i % 30 = 21 THEN i - 1 END FROM n;";
}

std::shared_ptr<db::Pool> seeded_pool(int memories) {
  std::string pattern = (std::filesystem::temp_directory_path() / "memory-bench-XXXXXX").string();
  const std::filesystem::path dir(mkdtemp(pattern.data()));
  auto pool =
      bench::removing_folder(bench::seeded_pool(dir / "memory.db", seed_rows(memories)), dir);
  if (!pool) {
    return nullptr;
  }
  // A first lookup, outside the figures: whatever the store builds once for rows written
  // behind its back is built here.
  auto connection = pool->acquire();
  if (!connection ||
      !memory::find_context_memories(connection->get(), "local", "Wann liefert Code0000001?", 10)) {
    return nullptr;
  }
  return pool;
}

struct Samples {
  std::vector<double> cpu_us;
  std::vector<double> wall_us;
};

// Fewer samples of the larger sets, so that the figures before the index still end.
int sample_count(int memories) {
  return std::clamp(3'000'000 / memories, 30, 300);
}

template <typename Work>
std::optional<Samples> sample(int count, Work work) {
  Samples samples;
  for (int i = 0; i < count; ++i) {
    const double cpu = thread_cpu_us();
    const auto started = Clock::now();
    if (!work(i)) {
      return std::nullopt;
    }
    samples.wall_us.push_back(
        std::chrono::duration<double, std::micro>(Clock::now() - started).count());
    samples.cpu_us.push_back(thread_cpu_us() - cpu);
  }
  return samples;
}

// The floor: one memory read by its id.
std::optional<Samples> floor_samples(sqlite3* db, int memories) {
  return sample(300, [&](int i) {
    benchmark::DoNotOptimize(memory::get_memory(db, 1 + (i * 7919) % memories, "local"));
    return true;
  });
}

void report(benchmark::State& state, const Samples& figure, const Samples& floor,
            double target_us) {
  state.counters["median_us"] = percentile(figure.cpu_us, 50);
  state.counters["p99_us"] = percentile(figure.cpu_us, 99);
  state.counters["floor_us"] = percentile(floor.cpu_us, 50);
  state.counters["target_us"] = target_us;
  state.counters["wall_median_us"] = percentile(figure.wall_us, 50);
  state.counters["wall_floor_us"] = percentile(floor.wall_us, 50);
}

// The lookup's bound at each size.
double lookup_target_us(int memories) {
  return memories <= 10'000 ? 2000 : memories <= 100'000 ? 3000 : 5000;
}

void BM_MemoryLookupForATurn(benchmark::State& state) {
  const int memories = static_cast<int>(state.range(0));
  auto pool = seeded_pool(memories);
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  auto connection = pool->acquire().value();
  for (auto _ : state) {
    std::size_t kept = 0;
    const auto figure = sample(sample_count(memories), [&](int i) {
      char question[64];
      std::snprintf(question, sizeof question, "Wann liefert Code%07d?", 1 + (i * 7919) % memories);
      auto found = memory::find_context_memories(connection.get(), "local", question, 10);
      kept = found ? found->size() : 0;
      return found.has_value();
    });
    const auto floor = floor_samples(connection.get(), memories);
    if (!figure || !floor) {
      state.SkipWithError("the lookup failed");
      return;
    }
    report(state, *figure, *floor, lookup_target_us(memories));
    state.counters["kept"] = static_cast<double>(kept);
  }
}
BENCHMARK(BM_MemoryLookupForATurn)->Apply(mirevast::bench::at_row_counts);

// The write floor: a row of a table nothing else reads, written and deleted in two
// transactions; half of that is one one-row commit.
std::optional<Samples> write_floor_samples(sqlite3* db) {
  if (!db::execute_script(db, "CREATE TABLE IF NOT EXISTS bench_floor (id INTEGER PRIMARY KEY)")) {
    return std::nullopt;
  }
  return sample(300, [&](int i) {
    const std::string id = std::to_string(i);
    const std::string insert = "INSERT INTO bench_floor (id) VALUES (" + id + ")";
    const std::string remove = "DELETE FROM bench_floor WHERE id = " + id;
    return db::in_immediate_transaction(db, [&] { return db::execute_script(db, insert); }) &&
           db::in_immediate_transaction(db, [&] { return db::execute_script(db, remove); });
  });
}

void BM_ForgetOneMemory(benchmark::State& state) {
  const int memories = static_cast<int>(state.range(0));
  auto pool = seeded_pool(memories);
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  auto connection = pool->acquire().value();
  for (auto _ : state) {
    // Spread over the set: live memories, corrections and unconfirmed ones alike; a replaced
    // memory is not named by itself, so its correction is named instead.
    const auto figure = sample(sample_count(memories), [&](int i) {
      char code[16];
      const int id = 1 + (i * 7919) % memories;
      std::snprintf(code, sizeof code, "code%07d", id % 30 == 20 ? id + 1 : id);
      auto outcome = memory::forget_matching_memories(connection.get(), "local", code);
      return outcome && std::holds_alternative<memory::Forgotten>(*outcome);
    });
    const auto floor = floor_samples(connection.get(), memories);
    const auto write_floor = write_floor_samples(connection.get());
    if (!figure || !floor || !write_floor) {
      state.SkipWithError("a forget request failed");
      return;
    }
    report(state, *figure, *floor, 2000);
    state.counters["write_floor_us"] = percentile(write_floor->cpu_us, 50) / 2;
  }
}
BENCHMARK(BM_ForgetOneMemory)->Apply(mirevast::bench::at_row_counts);

}  // namespace

BENCHMARK_MAIN();
