// The schema runner on database files with the engine's default durability: building the whole
// schema in an empty file (first start), and the check that finds nothing to do on an
// up-to-date file (every later start).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/migrations.hpp"

namespace {

namespace fs = std::filesystem;

fs::path make_bench_dir() {
  std::string pattern = (fs::temp_directory_path() / "mirevast-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::abort();
  }
  return pattern;
}

// Opens as the pool does: foreign keys on before anything else runs.
sqlite3* open_database(const fs::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::abort();
  }
  return db;
}

void migrate_or_abort(sqlite3* db) {
  if (!mirevast::db::run_migrations(db)) {
    std::abort();
  }
}

void BM_ApplyAllMigrationsToAnEmptyFile(benchmark::State& state) {
  const fs::path dir = make_bench_dir();
  const fs::path path = dir / "kelmaro.db";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(path);
    sqlite3* db = open_database(path);
    state.ResumeTiming();

    migrate_or_abort(db);

    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ApplyAllMigrationsToAnEmptyFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_OpenAndRunOnAnUpToDateFile(benchmark::State& state) {
  const fs::path dir = make_bench_dir();
  const fs::path path = dir / "kelmaro.db";
  sqlite3* first = open_database(path);
  migrate_or_abort(first);
  sqlite3_close(first);
  for (auto _ : state) {
    sqlite3* db = open_database(path);
    migrate_or_abort(db);
    sqlite3_close(db);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenAndRunOnAnUpToDateFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
