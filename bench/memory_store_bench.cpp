// The local memory store at scale: 10,000 memories of one scope in an encrypted database,
// a tenth of them pending, rejected or replaced by a correction. Figures: the live-memory
// lookup a chat turn makes (the live query and the choice of the memories that bear on the
// question), and a forget request naming one memory (median and 99th percentile of each, in
// microseconds).
//   build/bench/memory_store_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "db/statement.hpp"
#include "domains/memory/memory_context.hpp"
#include "domains/memory/memory_forget.hpp"
#include "seeded_database.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kMemories = 10'000;
constexpr int kSamples = 300;

// Every memory has its own code word, so a forget request names exactly one; every tenth
// memory is pending, rejected or corrected by the memory after it.
std::string seed_rows() {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kMemories) +
         ") INSERT INTO memories (id, type, content, source, validation_status, account_scope, "
         "supersedes_id) SELECT i, 'fact', 'Lieferant Code' || printf('%05d', i) || ' liefert "
         "dienstags', 'chat', CASE i % 30 WHEN 0 THEN 'pending' WHEN 10 THEN 'rejected' ELSE "
         "'confirmed' END, 'local', CASE WHEN i % 30 = 21 THEN i - 1 END FROM n;";
}

struct Spread {
  double median_us;
  double p99_us;
};

Spread spread_of(std::vector<double> micros) {
  std::ranges::sort(micros);
  return {micros[micros.size() / 2], micros[micros.size() * 99 / 100]};
}

template <typename Work>
std::vector<double> sample(int count, Work work) {
  std::vector<double> micros;
  for (int i = 0; i < count; ++i) {
    const auto started = Clock::now();
    if (!work(i)) {
      return {};
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
  }
  return micros;
}

void BM_LiveMemoriesForATurn(benchmark::State& state) {
  const bench::SeededDatabase seeded("memory", seed_rows());
  const auto& pool = seeded.pool();
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  auto connection = pool->acquire().value();
  for (auto _ : state) {
    std::size_t kept = 0;
    const auto micros = sample(kSamples, [&](int i) {
      char question[64];
      std::snprintf(question, sizeof question, "Wann liefert Code%05d?", 1 + i * 31);
      auto found = memory::find_context_memories(connection.get(), "local", question, 10);
      kept = found ? found->size() : 0;
      return found.has_value();
    });
    if (micros.empty()) {
      state.SkipWithError("the live query failed");
      return;
    }
    const Spread figures = spread_of(micros);
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["median_us"] = figures.median_us;
    state.counters["p99_us"] = figures.p99_us;
  }
}
BENCHMARK(BM_LiveMemoriesForATurn)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ForgetOneMemory(benchmark::State& state) {
  const bench::SeededDatabase seeded("memory", seed_rows());
  const auto& pool = seeded.pool();
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  auto connection = pool->acquire().value();
  for (auto _ : state) {
    // Spread over the set: live memories, corrections and unconfirmed ones alike; a replaced
    // memory is not named by itself, so its correction is named instead.
    const auto micros = sample(kSamples, [&](int i) {
      char code[16];
      const int id = 1 + i * 31;
      std::snprintf(code, sizeof code, "code%05d", id % 30 == 20 ? id + 1 : id);
      auto outcome = memory::forget_matching_memories(connection.get(), "local", code);
      return outcome && std::holds_alternative<memory::Forgotten>(*outcome);
    });
    if (micros.empty()) {
      state.SkipWithError("a forget request failed");
      return;
    }
    const Spread figures = spread_of(micros);
    state.counters["median_us"] = figures.median_us;
    state.counters["p99_us"] = figures.p99_us;
  }
}
BENCHMARK(BM_ForgetOneMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
