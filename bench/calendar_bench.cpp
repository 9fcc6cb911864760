// The calendar at scale, signed out in an encrypted database: importing a file of 10,000 events
// (wall time and the process's peak resident size after it), list_calendar_events over three
// months of 50,000 events spread over two years (median and 99th percentile in milliseconds),
// and a zone lookup from the cache against one that loads the zone afresh.
//   build/bench/calendar_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/zone_time.hpp"
#include "domains/calendar/calendar_events.hpp"
#include "domains/calendar/ics_import.hpp"
#include "local_database.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kImportedEvents = 10'000;
constexpr int kListedEvents = 50'000;
constexpr int kSamples = 50;

std::string calendar_file_text() {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (int i = 0; i < kImportedEvents; ++i) {
    const int day = 1 + i % 28;
    text += "BEGIN:VEVENT\r\nUID:event-" + std::to_string(i) +
            "\r\nDTSTART;TZID=Europe/Berlin:202405" + (day < 10 ? "0" : "") + std::to_string(day) +
            "T093000\r\nDTEND:20240501T103000Z\r\nSUMMARY:Termin " + std::to_string(i) +
            "\r\nDESCRIPTION:Mit Zeilen\\nund Komma\\, bitte\r\n" + "LOCATION:Raum " +
            std::to_string(i % 40) + "\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

// Every six minutes or so over two years from 2024-01-01.
std::string listed_seed() {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kListedEvents) +
         ") INSERT INTO calendar_events (organization_id, scope, uid, source, summary, "
         "starts_at) SELECT 1, 'local', 'u' || i, 'feed.ics', 'Termin ' || i, "
         "strftime('%Y-%m-%dT%H:%M:%SZ', '2024-01-01', '+' || (i * 1261) || ' seconds') FROM n;";
}

void BM_ImportTenThousandEvents(benchmark::State& bench_state) {
  runtime::AppState state;
  auto pool = bench::migrated_pool("calendar-import-bench");
  if (!pool) {
    bench_state.SkipWithError("no database");
    return;
  }
  const auto file = pool->path().parent_path() / "kalender.ics";
  std::ofstream(file, std::ios::binary) << calendar_file_text();
  bench::sign_out(state, pool);
  double wall_ms = 0;
  for (auto _ : bench_state) {
    const auto started = Clock::now();
    auto imported = calendar::import_ics_file(state, file);
    wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!imported || imported->written != kImportedEvents) {
      bench_state.SkipWithError("import failed");
      return;
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  bench_state.counters["wall_ms"] = wall_ms;
  bench_state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ImportTenThousandEvents)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ListThreeMonthsOfFiftyThousand(benchmark::State& bench_state) {
  runtime::AppState state;
  auto pool = bench::migrated_pool("calendar-list-bench", listed_seed());
  if (!pool) {
    bench_state.SkipWithError("no database");
    return;
  }
  bench::sign_out(state, pool);
  std::vector<double> samples;
  std::size_t listed = 0;
  for (auto _ : bench_state) {
    for (int i = 0; i < kSamples; ++i) {
      const auto started = Clock::now();
      auto events = calendar::list_calendar_events(state, "2024-05-01", "2024-07-31");
      samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
      listed = events ? events->size() : 0;
    }
  }
  bench_state.counters["events_listed"] = static_cast<double>(listed);
  bench_state.counters["p50_ms"] = bench::percentile(samples, 50);
  bench_state.counters["p99_ms"] = bench::percentile(samples, 99);
}
BENCHMARK(BM_ListThreeMonthsOfFiftyThousand)->Iterations(1)->Unit(benchmark::kMillisecond);

const base::LocalDateTime kLocal{2024, 10, 27, 2, 30, 0};

void BM_ZoneLookupCached(benchmark::State& bench_state) {
  for (auto _ : bench_state) {
    benchmark::DoNotOptimize(base::local_time_to_instant("Europe/Berlin", kLocal));
  }
}
BENCHMARK(BM_ZoneLookupCached);

void BM_ZoneLookupUncached(benchmark::State& bench_state) {
  for (auto _ : bench_state) {
    benchmark::DoNotOptimize(base::local_time_to_instant_uncached("Europe/Berlin", kLocal));
  }
}
BENCHMARK(BM_ZoneLookupUncached);

}  // namespace

BENCHMARK_MAIN();
