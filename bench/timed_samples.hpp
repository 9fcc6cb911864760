#pragma once
// A figure and its floor timed side by side: each run's wall time and the calling thread's
// processor time, in milliseconds, and their medians written as counters, so that a row shows
// what a call costs beside the least a call of its kind costs on the same machine at the same
// moment (the floor). On a shared machine the processor time is the steadier of the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_text.hpp"
#include "base/list_window.hpp"
#include "figures.hpp"

namespace mirevast::bench {

struct Samples {
  std::vector<double> wall_ms;
  std::vector<double> cpu_ms;
};

// `work` answers whether its run succeeded; none when one did not.
template <typename Work>
std::optional<Samples> timed(int runs, Work work) {
  Samples samples;
  for (int i = 0; i < runs; ++i) {
    const auto started = std::chrono::steady_clock::now();
    const double cpu_started = thread_cpu_us();
    if (!work()) {
      return std::nullopt;
    }
    samples.cpu_ms.push_back((thread_cpu_us() - cpu_started) / 1000.0);
    samples.wall_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count());
  }
  return samples;
}

// One page of a list read and answered as its command answers it (the carrier of its text);
// whether it came, and the count of the whole list it gave in `counted`.
template <typename Read>
bool answer_page(Read read, const base::ListWindow& window, std::optional<std::int64_t>& counted) {
  auto page = read(window);
  counted = page ? page->total : std::nullopt;
  benchmark::DoNotOptimize(page ? base::prewritten_json(base::page_answer_text(*page, window))
                                : Json());
  return page.has_value();
}

// "<name>_ms" and "<name>_cpu_ms": the medians.
inline void report_figure(benchmark::State& state, std::string_view name, const Samples& samples) {
  state.counters[std::string(name) + "_ms"] = percentile(samples.wall_ms, 50);
  state.counters[std::string(name) + "_cpu_ms"] = percentile(samples.cpu_ms, 50);
}

// The figures of a list of `rows` as its command answers it: whole ("whole_list", `whole()`
// giving its text), and as the first and the last page of `page_rows` with the count of all
// (`page(window)`), beside the floor (`floor()`) and "listed", the rows the whole list held.
// An error ends the benchmark.
template <typename Whole, typename Page, typename Floor>
void report_list_figures(benchmark::State& state, int runs, std::int64_t rows,
                         std::uint64_t page_rows, Whole whole, Page page, Floor floor) {
  std::string text;
  std::optional<std::int64_t> counted;
  const auto whole_list = timed(runs, [&] {
    auto answer = whole();
    benchmark::DoNotOptimize(answer ? base::prewritten_json(*answer) : Json());
    text = answer ? std::move(*answer) : std::string();
    return !text.empty();
  });
  const auto page_at = [&](std::uint64_t offset) {
    return [&, offset] { return answer_page(page, {offset, page_rows}, counted); };
  };
  const auto first = timed(runs * 5, page_at(0));
  const auto last = timed(runs * 5, page_at(static_cast<std::uint64_t>(rows) - page_rows));
  const auto least = timed(runs * 5, floor);
  if (!whole_list || !first || !last || !least || counted != rows) {
    state.SkipWithError("the list failed or miscounted");
    return;
  }
  report_figure(state, "whole_list", *whole_list);
  report_figure(state, "first_page", *first);
  report_figure(state, "last_page", *last);
  report_figure(state, "floor", *least);
  state.counters["listed"] = static_cast<double>(Json::parse(text).size());
}

// The row counts a figure that grows with its list is read at: 10,000 and 100,000, and another
// where the figure was first reported at one.
inline void at_list_sizes(benchmark::internal::Benchmark* figure, int named = 0) {
  figure->Arg(10'000)->Arg(100'000);
  if (named != 0 && named != 10'000 && named != 100'000) {
    figure->Arg(named);
  }
  figure->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace mirevast::bench
