// Start-up figures beside their floor: the time from process start to the first answered
// command in serve mode, on an empty profile (the database is made) and on a warm one (it
// exists), against the start of a trivial program that links the same shared libraries as
// `mirevast` (what the dynamic loader alone costs). The two are started in turns, so that the
// load of a shared machine falls on both alike; medians of 15 starts each. Run it inside
// `dbus-run-session -- scripts/with-keyring`.

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/serve_process.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 15;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double first_answer_ms(const testing::TempProfile& profile) {
  const auto start = Clock::now();
  testing::ServeProcess served(profile);
  testing::wait_until_answering(served);
  return ms_since(start);
}

// From the start of the floor program to its end.
double floor_ms() {
  const auto start = Clock::now();
  const auto child =
      testing::spawn_child({MIREVAST_STARTUP_FLOOR}, testing::current_environment(), {});
  int status = 0;
  waitpid(child.pid, &status, 0);
  return ms_since(start);
}

// Starts on a fresh profile each time, or on one profile made once before the figures.
void measure(benchmark::State& state, bool warm) {
  for (auto _ : state) {
    std::optional<testing::TempProfile> kept;
    if (warm) {
      kept.emplace();
      first_answer_ms(*kept);
    }
    std::vector<double> program;
    std::vector<double> floor;
    for (int i = 0; i < kStarts; ++i) {
      floor.push_back(floor_ms());
      if (warm) {
        program.push_back(first_answer_ms(*kept));
      } else {
        testing::TempProfile profile;
        program.push_back(first_answer_ms(profile));
      }
    }
    const double program_median = median(program);
    const double floor_median = median(floor);
    state.counters["median_ms"] = program_median;
    state.counters["floor_ms"] = floor_median;
    state.counters["ratio"] = program_median / floor_median;
    state.counters["min_ms"] = *std::min_element(program.begin(), program.end());
    state.counters["max_ms"] = *std::max_element(program.begin(), program.end());
  }
}

void BM_FirstAnswerEmptyProfile(benchmark::State& state) {
  measure(state, false);
}
BENCHMARK(BM_FirstAnswerEmptyProfile)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstAnswerWarmProfile(benchmark::State& state) {
  measure(state, true);
}
BENCHMARK(BM_FirstAnswerWarmProfile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
