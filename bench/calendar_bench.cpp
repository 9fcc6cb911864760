// The calendar at scale, signed out in an encrypted database, each figure beside its floor:
// - importing a file of 10,000 events (wall time and the process's peak resident size after it);
// - a file of 5,000 weekly series (about 285,000 occurrences in the window around today):
//   imported, and refreshed as a feed's answer twice (every occurrence new, then none changed),
//   beside the floor of the same rows inserted into a database of their own by one prepared
//   statement in one transaction;
// - list_calendar_events over the three months from today of those occurrences (about 65,000):
//   a page of 100 with the period's count as the calendar page would ask it, and the whole period
//   as one answer as it asks today, median and 99th percentile in milliseconds, beside the floor
//   of the bare read of the same rows' columns;
// - list_calendar_sources once the calendar holds 1,000 / 10,000 / 100,000 / 294,000 stored
//   occurrences (one file's and a few small calendars), median in milliseconds, beside the bare
//   read of one counted row and the count over every event it replaces;
// - reading a 1 MB file of 10,000 series of one every second since 1970 (its budget: 10 s),
//   beside the floor of reading a file of 10,000 single events;
// - a zone lookup from the cache against one that loads the zone afresh.
//   build/bench/calendar_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/calendar_date.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "base/zone_time.hpp"
#include "db/pool.hpp"
#include "domains/calendar/calendar_events.hpp"
#include "domains/calendar/calendar_service.hpp"
#include "domains/calendar/feed_refresh.hpp"
#include "domains/calendar/ics_import.hpp"
#include "domains/calendar/ics_reader.hpp"
#include "local_database.hpp"
#include "platform/linux/engines_on_first_use.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kImportedEvents = 10'000;
constexpr int kWeeklySeries = 5'000;
constexpr int kDenseSeries = 10'000;
constexpr int kSamples = 30;

double millis_since(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

std::string two_digits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string calendar_file_text() {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (int i = 0; i < kImportedEvents; ++i) {
    text += "BEGIN:VEVENT\r\nUID:event-" + std::to_string(i) +
            "\r\nDTSTART;TZID=Europe/Berlin:202405" + two_digits(1 + i % 28) +
            "T093000\r\nDTEND:20240501T103000Z\r\nSUMMARY:Termin " + std::to_string(i) +
            "\r\nDESCRIPTION:Mit Zeilen\\nund Komma\\, bitte\r\n" + "LOCATION:Raum " +
            std::to_string(i % 40) + "\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

// Weekly from the first days of 2024 on, one hour each, on every weekday and at ten hours.
std::string weekly_series_text() {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (int i = 0; i < kWeeklySeries; ++i) {
    const std::string day = "2024010" + std::to_string(1 + i % 7);
    const std::string hour = two_digits(8 + i % 10);
    text += "BEGIN:VEVENT\r\nUID:series-" + std::to_string(i) +
            "\r\nDTSTART;TZID=Europe/Berlin:" + day + "T" + hour +
            "0000\r\nDTEND;TZID=Europe/Berlin:" + day + "T" + hour +
            "5000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Serie " + std::to_string(i) +
            "\r\nLOCATION:Raum " + std::to_string(i % 40) + "\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

std::string dense_series_text() {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (int i = 0; i < kDenseSeries; ++i) {
    text += "BEGIN:VEVENT\r\nUID:tick-" + std::to_string(i) +
            "\r\nDTSTART:19700101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Tick " +
            std::to_string(i) + "\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

platform::SeriesRules series_rules() {
  return platform::series_rules_on_first_use(std::filesystem::path(MIREVAST_BINARY).parent_path());
}

// The floor of writing rows: the same values stored in a database of their own, as the program
// finds a new source, with nothing else in the table, in the order the program writes them in,
// by one prepared plain insert (no conflict clause) in one transaction with the cache of a
// document's write. What is left is the cost of the rows, their two indexes and the cipher.
double floor_insert_ms(const std::vector<calendar::EventValues>& events) {
  auto pool = bench::migrated_pool("calendar-floor-bench");
  if (!pool) {
    return -1;
  }
  auto connection = pool->acquire();
  if (!connection) {
    return -1;
  }
  sqlite3* db = connection->get();
  const auto ordered = calendar::in_start_order(events);
  const auto started = Clock::now();
  const calendar::DocumentWriteCache cache(db, events.size());
  (void)calendar::in_deferred_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto stmt, db::Statement::prepare(
                                db,
                                "INSERT INTO calendar_events (organization_id, scope, uid, source, "
                                "summary, description, location, starts_at, ends_at, all_day) "
                                "VALUES (1, 'local', ?, 'floor', ?, ?, ?, ?, ?, ?)"));
    for (const calendar::EventValues* event : ordered) {
      stmt.reset();
      stmt.bind_text(1, event->uid)
          .bind_text(2, event->summary)
          .bind_optional_text(3, calendar::optional_view(event->description))
          .bind_optional_text(4, calendar::optional_view(event->location))
          .bind_text(5, event->starts_at)
          .bind_optional_text(6, calendar::optional_view(event->ends_at))
          .bind_int64(7, event->all_day ? 1 : 0);
      MIREVAST_TRY(stmt.run());
    }
    return {};
  });
  return millis_since(started);
}

// The state signed out onto a new database with the recurrence engine, and a calendar file of
// `text` beside the database; an empty path when the database could not be made.
std::filesystem::path signed_out_with_file(benchmark::State& bench_state, runtime::AppState& state,
                                           const char* folder, const std::string& text) {
  auto pool = bench::migrated_pool(folder);
  if (!pool) {
    bench_state.SkipWithError("no database");
    return {};
  }
  const auto file = pool->path().parent_path() / "kalender.ics";
  std::ofstream(file, std::ios::binary) << text;
  bench::sign_out(state, pool);
  state.services.provide(std::make_unique<calendar::CalendarService>(series_rules()));
  return file;
}

void BM_ImportTenThousandEvents(benchmark::State& bench_state) {
  runtime::AppState state;
  const auto file =
      signed_out_with_file(bench_state, state, "calendar-import-bench", calendar_file_text());
  if (file.empty()) {
    return;
  }
  double wall_ms = 0;
  for (auto _ : bench_state) {
    const auto started = Clock::now();
    auto imported = calendar::import_ics_file(state, file);
    wall_ms = millis_since(started);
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

void BM_FiveThousandWeeklySeries(benchmark::State& bench_state) {
  runtime::AppState state;
  const std::string text = weekly_series_text();
  const auto file = signed_out_with_file(bench_state, state, "calendar-series-bench", text);
  if (file.empty()) {
    return;
  }
  for (auto _ : bench_state) {
    const auto started = Clock::now();
    auto imported = calendar::import_ics_file(state, file);
    bench_state.counters["import_ms"] = millis_since(started);
    const auto parsed = Clock::now();
    auto reading =
        calendar::parse_ics(state.service<calendar::CalendarService>().series_rules, text);
    bench_state.counters["parse_ms"] = millis_since(parsed);
    auto connection = state.pool->acquire();
    if (!imported || !reading || !connection) {
      bench_state.SkipWithError("import failed");
      return;
    }
    bench_state.counters["occurrences"] = static_cast<double>(imported->written);
    for (const char* figure : {"feed_first_ms", "feed_unchanged_ms"}) {
      const auto refreshed = Clock::now();
      auto feed =
          calendar::parse_ics(state.service<calendar::CalendarService>().series_rules, text);
      auto applied = calendar::apply_feed_events(connection->get(), "local", "feed:bench",
                                                 feed ? feed->events : reading->events);
      bench_state.counters[figure] = millis_since(refreshed);
      if (!feed || !applied) {
        bench_state.SkipWithError("feed refresh failed");
        return;
      }
    }
    bench_state.counters["floor_insert_ms"] = floor_insert_ms(reading->events);
  }
}
BENCHMARK(BM_FiveThousandWeeklySeries)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bare read of the period's rows: every column stepped over, nothing built.
std::size_t floor_read(sqlite3* db, const std::string& from, const std::string& to) {
  auto stmt = db::Statement::prepare(
      db,
      "SELECT id, organization_id, uid, source, summary, description, location, starts_at, "
      "ends_at, all_day, imported_at, scope FROM calendar_events WHERE organization_id = 1 AND "
      "scope = 'local' AND starts_at >= ? AND starts_at < ? ORDER BY starts_at, id");
  stmt->bind_text(1, from).bind_text(2, to);
  std::size_t bytes = 0;
  while (stmt->step().value_or(false)) {
    for (int column = 0; column < 12; ++column) {
      bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt->handle(), column));
    }
  }
  return bytes;
}

void BM_ListThreeMonthsOfSeries(benchmark::State& bench_state) {
  runtime::AppState state;
  const auto file =
      signed_out_with_file(bench_state, state, "calendar-list-bench", weekly_series_text());
  if (file.empty()) {
    return;
  }
  if (!calendar::import_ics_file(state, file)) {
    bench_state.SkipWithError("import failed");
    return;
  }
  const auto today = std::chrono::year_month_day(
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  const std::string from = base::calendar_date_text(today);
  const std::string to = base::calendar_date_text(*base::add_days(today, 90));
  const std::string floor_to = base::calendar_date_text(*base::add_days(today, 91));
  auto connection = state.pool->acquire();
  std::vector<double> paged;
  std::vector<double> whole;
  std::vector<double> floor;
  double total = 0;
  for (auto _ : bench_state) {
    for (int i = 0; i < kSamples; ++i) {
      auto started = Clock::now();
      auto page =
          calendar::calendar_events_json(state, from, to, calendar::EventPageRequest{i * 100, 100});
      paged.push_back(millis_since(started));
      started = Clock::now();
      auto all = calendar::calendar_events_json(state, from, to, std::nullopt);
      whole.push_back(millis_since(started));
      started = Clock::now();
      benchmark::DoNotOptimize(floor_read(connection->get(), from, floor_to));
      floor.push_back(millis_since(started));
      if (!page || !all) {
        bench_state.SkipWithError("listing failed");
        return;
      }
      total = base::opened_json(*page)["total"].get<double>();
    }
  }
  bench_state.counters["events_in_period"] = total;
  bench_state.counters["page_p50_ms"] = bench::percentile(paged, 50);
  bench_state.counters["page_p99_ms"] = bench::percentile(paged, 99);
  bench_state.counters["whole_p50_ms"] = bench::percentile(whole, 50);
  bench_state.counters["whole_p99_ms"] = bench::percentile(whole, 99);
  bench_state.counters["floor_read_p50_ms"] = bench::percentile(floor, 50);
}
BENCHMARK(BM_ListThreeMonthsOfSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

// `rows` occurrences of one large file, and three small calendars of ten events each.
constexpr std::string_view kSourcesSeed =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1)\n"
    "INSERT INTO calendar_events (organization_id, scope, uid, source, summary, location, "
    "starts_at, ends_at)\n"
    "SELECT 1, 'local', 'series-' || (i % 5000) || '#' || i, CASE WHEN i < ?1 - 30 THEN "
    "'serien.ics' ELSE 'klein-' || (i % 3) || '.ics' END, 'Serie ' || (i % 5000), 'Raum ' || "
    "(i % 40), printf('2025-%08dZ', i), printf('2025-%08dZ', i) FROM n";

double median_ms(const std::function<bool()>& work, bool& failed) {
  std::vector<double> samples;
  for (int i = 0; i < kSamples; ++i) {
    const auto started = Clock::now();
    failed = failed || !work();
    samples.push_back(millis_since(started));
  }
  return bench::percentile(samples, 50);
}

void BM_ListCalendarSources(benchmark::State& bench_state) {
  runtime::AppState state;
  auto pool = bench::migrated_pool("calendar-sources-bench");
  if (!pool) {
    bench_state.SkipWithError("no database");
    return;
  }
  auto connection = pool->acquire();
  if (!connection) {
    bench_state.SkipWithError("no database");
    return;
  }
  const std::int64_t rows = bench_state.range(0);
  const auto seeded = calendar::in_deferred_transaction(connection->get(), [&] {
    auto seed = db::Statement::prepare(connection->get(), kSourcesSeed);
    return seed ? seed->bind_int64(1, rows).run() : std::unexpected(seed.error());
  });
  if (!seeded) {
    bench_state.SkipWithError("seeding failed");
    return;
  }
  sqlite3* db = connection->get();
  bench::sign_out(state, pool);
  bool failed = false;
  for (auto _ : bench_state) {
    bench_state.counters["list_ms"] = median_ms(
        [&] {
          const auto sources = calendar::list_calendar_sources(state);
          return sources && sources->size() == 4;
        },
        failed);
    bench_state.counters["floor_bare_read_ms"] = median_ms(
        [&] {
          auto pooled = state.pool->acquire();
          if (!pooled) {
            return false;
          }
          auto stmt =
              db::Statement::prepare(pooled->get(),
                                     "SELECT source, events FROM calendar_source_arrivals "
                                     "WHERE organization_id = 1 AND scope = 'local' LIMIT 1");
          return stmt && stmt->step().value_or(false);
        },
        failed);
    // What the list cost when it counted the events themselves.
    bench_state.counters["events_count_ms"] = median_ms(
        [&] {
          auto stmt = db::Statement::prepare(
              db,
              "SELECT source, COUNT(*) FROM calendar_events WHERE organization_id = 1 AND scope "
              "= 'local' GROUP BY source ORDER BY MAX(imported_at) DESC");
          while (stmt && stmt->step().value_or(false)) {
          }
          return stmt.has_value();
        },
        failed);
  }
  if (failed) {
    bench_state.SkipWithError("listing failed");
  }
  bench_state.counters["occurrences"] = static_cast<double>(rows);
}
BENCHMARK(BM_ListCalendarSources)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(294'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_TenThousandSeriesOfOneASecond(benchmark::State& bench_state) {
  const platform::SeriesRules rules = series_rules();
  const std::string dense = dense_series_text();
  std::string single = calendar_file_text();
  for (auto _ : bench_state) {
    auto started = Clock::now();
    auto reading = calendar::parse_ics(rules, dense);
    bench_state.counters["wall_ms"] = millis_since(started);
    started = Clock::now();
    auto singles = calendar::parse_ics(rules, single);
    bench_state.counters["floor_single_events_ms"] = millis_since(started);
    if (!reading || !singles) {
      bench_state.SkipWithError("reading failed");
      return;
    }
    bench_state.counters["skipped_series"] =
        static_cast<double>(reading->notes.skipped_series.size());
  }
  bench_state.counters["file_mib"] = static_cast<double>(dense.size()) / (1024.0 * 1024.0);
  bench_state.counters["budget_ms"] = 10'000;
}
BENCHMARK(BM_TenThousandSeriesOfOneASecond)->Iterations(1)->Unit(benchmark::kMillisecond);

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
