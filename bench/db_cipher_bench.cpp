// The same SQL on a plain SQLite file (stock VFS) and on an encrypted one (cipher VFS, raw
// key), so that each pair of figures gives the cost of the codec. Argument 0 is plain,
// argument 1 encrypted.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "db/cipher/cipher.hpp"

namespace {

using namespace mirevast::db::cipher;

constexpr int kRows = 100'000;
constexpr int kRangeRows = 10'000;
const std::string kHexKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";

// The folder is made on the first call and kept in a static, so the benchmarks and the removal in
// main all get the same path.
std::filesystem::path scratch_dir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "cipher-bench-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  return dir;
}

// The argument comes from Arg(0) or Arg(1) at the registrations below.
bool encrypted(const benchmark::State& state) {
  return state.range(0) == 1;
}

// Both modes get the page cache the program's pool gives its connections.
Connection open_for(const benchmark::State& state, const std::filesystem::path& path) {
  Connection db;
  if (encrypted(state)) {
    db = std::move(*open(path, Key::parse("x'" + kHexKey + "'")));
  } else {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, kDefaultOpenFlags, nullptr);
    sqlite3_exec(raw, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    db = Connection(raw);
  }
  // A negative cache_size counts KiB instead of pages, so this is 16 MiB whatever the page size of
  // the file. The filled table, some 5 MB, fits into it.
  sqlite3_exec(db.get(), "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  return db;
}

void exec(sqlite3* db, const char* sql) {
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void insert_rows(sqlite3* db) {
  exec(db, "CREATE TABLE invoices(id INTEGER PRIMARY KEY, customer TEXT, total REAL)");
  // Without the transaction each insert would commit on its own, and the syncs would outweigh the
  // cost of the codec.
  exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO invoices(id, customer, total) VALUES (?1, ?2, ?3)", -1,
                     &insert, nullptr);
  for (int i = 1; i <= kRows; ++i) {
    const std::string customer = "Kunde " + std::to_string(i) + " GmbH, Hauptstraße";
    sqlite3_bind_int(insert, 1, i);
    // SQLITE_TRANSIENT makes SQLite copy the text. The binding outlasts the reset below, while the
    // string ends with each pass of the loop.
    sqlite3_bind_text(insert, 2, customer.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 3, i * 1.25);
    sqlite3_step(insert);
    // A statement that has been stepped takes new bindings only after a reset.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  exec(db, "COMMIT");
}

// A filled database per mode, made once and kept open for the read benchmarks.
sqlite3* filled_database(const benchmark::State& state) {
  // The argument is the index, so it must be 0 or 1. The reference lets the first call for a mode
  // fill its slot and later calls find it open.
  static Connection databases[2];
  Connection& db = databases[state.range(0)];
  if (!db) {
    const auto path = scratch_dir() / ("filled-" + std::to_string(state.range(0)) + ".db");
    std::filesystem::remove(path);
    db = open_for(state, path);
    insert_rows(db.get());
  }
  return db.get();
}

void BM_Insert100kInOneTransaction(benchmark::State& state) {
  const auto path = scratch_dir() / "insert.db";
  for (auto _ : state) {
    // Removing the last pass's file is not timed; opening, filling and closing are, as the
    // connection ends with the loop body. It is thus closed before the next removal.
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    auto db = open_for(state, path);
    insert_rows(db.get());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PointRead100k(benchmark::State& state) {
  sqlite3* db = filled_database(state);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT customer, total FROM invoices WHERE id = ?1", -1, &select,
                     nullptr);
  // A fixed seed gives both modes the same sequence of ids, so their figures differ by the file
  // and not by the rows drawn. The range includes both ends, like the ids 1 to 100,000.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> id(1, kRows);
  for (auto _ : state) {
    for (int i = 0; i < kRows; ++i) {
      sqlite3_bind_int(select, 1, id(random));
      sqlite3_step(select);
      // The value is read before the reset, which ends the row.
      benchmark::DoNotOptimize(sqlite3_column_double(select, 1));
      sqlite3_reset(select);
    }
  }
  sqlite3_finalize(select);
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RangeScan10k(benchmark::State& state) {
  sqlite3* db = filled_database(state);
  sqlite3_stmt* scan = nullptr;
  sqlite3_prepare_v2(db, "SELECT customer, total FROM invoices WHERE id BETWEEN ?1 AND ?2", -1,
                     &scan, nullptr);
  std::mt19937 random(11);
  // The highest start is 90,000, whose range ends at 99,999, so each scan finds its full 10,000
  // rows. BETWEEN includes both ends, hence the 1 taken off below.
  std::uniform_int_distribution<int> start(1, kRows - kRangeRows);
  for (auto _ : state) {
    const int first = start(random);
    sqlite3_bind_int(scan, 1, first);
    sqlite3_bind_int(scan, 2, first + kRangeRows - 1);
    while (sqlite3_step(scan) == SQLITE_ROW)
      benchmark::DoNotOptimize(sqlite3_column_text(scan, 0));
    sqlite3_reset(scan);
  }
  sqlite3_finalize(scan);
  state.SetItemsProcessed(state.iterations() * kRangeRows);
}

// Opening includes the first read of the schema, which proves the key.
void BM_OpenWithRawKey(benchmark::State& state) {
  // Called only so that the file exists, also when a filter runs this benchmark alone. The path
  // below must match the name used there.
  filled_database(state);
  const auto path = scratch_dir() / ("filled-" + std::to_string(state.range(0)) + ".db");
  for (auto _ : state) {
    auto db = open_for(state, path);
    exec(db.get(), "SELECT count(*) FROM sqlite_schema");
  }
}

// Each benchmark runs once per mode, so its plain and encrypted figures stand next to each other.
BENCHMARK(BM_Insert100kInOneTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointRead100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeScan10k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWithRawKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// A main of its own, since the cipher VFS must be registered before the first encrypted database
// is opened. If that fails, nothing is measured and the exit code is 1.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!register_vfs())
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(scratch_dir());
  return 0;
}
