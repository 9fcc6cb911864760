// Reading outside JSON with the bounded reader: one object N members wide (the argument:
// 16,384, 65,536 or 262,144) against the same object a quarter as wide, which must cost at most
// 4.5 times the time (linear, with room for the caches a wider object outgrows). Beside it the
// floor of the same run: nlohmann's reader checking the same two texts without building
// anything, and for reference nlohmann's own reader building its sorted object of the wide text.
// Every key is as long as every other, so four times the width is four times the text. The
// narrow text is read four times for each wide one, in turn, so that the load of a shared
// machine falls on both alike; figures are medians of the rounds in the thread's processor time.
//   build/bench/json_parse_bench --benchmark_filter='/262144'

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/json_parse.hpp"
#include "figures.hpp"

namespace {

using mirevast::bench::percentile;
using mirevast::bench::thread_cpu_us;

constexpr int kRounds = 15;

std::string wide_object(std::int64_t members) {
  std::string text = "{";
  char member[32];
  for (std::int64_t i = 0; i < members; ++i) {
    text.append(member,
                static_cast<std::size_t>(std::snprintf(member, sizeof member, "%s\"k%07lld\":0",
                                                       i ? "," : "", static_cast<long long>(i))));
  }
  return text + "}";
}

// The processor time of one reading of the text, in milliseconds, averaged over `times`.
double read_ms(const std::function<void(const std::string&)>& read, const std::string& text,
               int times) {
  const double start = thread_cpu_us();
  for (int i = 0; i < times; ++i) {
    read(text);
  }
  return (thread_cpu_us() - start) / 1e3 / times;
}

struct Growth {
  std::vector<double> narrow_ms;
  std::vector<double> wide_ms;

  void sample(const std::function<void(const std::string&)>& read, const std::string& narrow,
              const std::string& wide) {
    narrow_ms.push_back(read_ms(read, narrow, 4));
    wide_ms.push_back(read_ms(read, wide, 1));
  }
  double ms() const { return percentile(wide_ms, 50); }
  double factor() const { return ms() / percentile(narrow_ms, 50); }
};

void bounded_read(const std::string& text) {
  auto parsed = mirevast::base::parse_json(text, {.refuse_duplicate_members = true});
  benchmark::DoNotOptimize(parsed);
}

void checked_only(const std::string& text) {
  benchmark::DoNotOptimize(nlohmann::json::accept(text));
}

void sorted_read(const std::string& text) {
  auto parsed = nlohmann::json::parse(text);
  benchmark::DoNotOptimize(parsed);
}

void BM_BoundedReaderWideObject(benchmark::State& state) {
  const std::string narrow = wide_object(state.range(0) / 4);
  const std::string wide = wide_object(state.range(0));
  for (auto _ : state) {
    Growth reader;
    Growth floor;
    std::vector<double> sorted_ms;
    for (int round = 0; round < kRounds; ++round) {
      reader.sample(bounded_read, narrow, wide);
      floor.sample(checked_only, narrow, wide);
      sorted_ms.push_back(read_ms(sorted_read, wide, 1));
    }
    state.counters["ms"] = reader.ms();
    state.counters["growth"] = reader.factor();
    state.counters["target_growth"] = 4.5;
    state.counters["floor_ms"] = floor.ms();
    state.counters["floor_growth"] = floor.factor();
    state.counters["sorted_reader_ms"] = percentile(sorted_ms, 50);
  }
}
BENCHMARK(BM_BoundedReaderWideObject)
    ->Arg(1 << 14)
    ->Arg(1 << 16)
    ->Arg(1 << 18)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
