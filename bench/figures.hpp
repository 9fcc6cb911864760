#pragma once
// What the benchmarks measure by. Processor time is their figure on a shared machine: what a
// piece of work costs in processor time does not stretch when other programs take turns on the
// same cores, where the wall time beside it does. Figures that grow with the data are measured
// at three row counts.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mirevast::bench {

// The calling thread's processor time so far, in microseconds.
inline double thread_cpu_us() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The processor time of another process so far (all its threads, user and system), in
// microseconds; the kernel counts it in clock ticks (10 ms), so figures want many calls.
inline double process_cpu_us(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) {
    return 0;
  }
  unsigned long user = 0;
  unsigned long system = 0;
  // Fields 14 and 15 of the stat line; the scan starts at field 3.
  std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
              &user, &system);
  return static_cast<double>(user + system) * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The value below which `percent` of the values lie.
inline double percentile(std::vector<double> values, int percent) {
  std::ranges::sort(values);
  return values[values.size() * static_cast<std::size_t>(percent) / 100];
}

// 10,000, 100,000 and 1,000,000 rows, each measured once: one run of such a figure samples
// many calls itself.
inline void at_row_counts(benchmark::internal::Benchmark* figure) {
  figure->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace mirevast::bench
