// In-process dispatch of a synchronous command: calls per second and heap allocations per call,
// for the name lookup alone and for the whole road.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/all_commands.hpp"
#include "commands/registry.hpp"
#include "runtime/task_pool.hpp"

namespace {
std::atomic<std::size_t> g_allocations{0};
}

// Counting replacement of the global allocator; GCC flags the malloc/free pair inside the
// replacement itself, which is exactly what a replacement must do.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using mirevast::commands::CommandRegistry;

const CommandRegistry& registry() {
  static CommandRegistry r = [] {
    CommandRegistry built;
    mirevast::app::register_all_commands(built);
    return built;
  }();
  return r;
}

void BM_LookUpName(benchmark::State& state) {
  const CommandRegistry& r = registry();
  std::size_t before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.find("get_runtime_mode"));
    benchmark::DoNotOptimize(r.find("list_orderflow_providers"));
  }
  state.counters["allocs_per_lookup"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / (2.0 * state.iterations()));
}
BENCHMARK(BM_LookUpName);

void BM_DispatchSynchronousCommand(benchmark::State& state) {
  const CommandRegistry& r = registry();
  mirevast::runtime::TaskPool pool(1, 1);
  std::size_t before = g_allocations.load();
  for (auto _ : state) {
    mirevast::commands::Call call{"get_runtime_mode", mirevast::Json::object(), nullptr, nullptr};
    mirevast::commands::dispatch_command(
        r, pool, std::move(call),
        [](mirevast::commands::Outcome outcome) { benchmark::DoNotOptimize(outcome); });
  }
  state.counters["calls_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_call"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DispatchSynchronousCommand);

}  // namespace

BENCHMARK_MAIN();
