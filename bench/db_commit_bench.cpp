// What a commit costs the program's database on disk: a child process makes commits through the
// pool as the program opens it (encrypted, its journal kept between transactions), and strace
// counts its fdatasync and fsync calls and its unlinks; a run of the child without commits is
// taken off, so that opening and closing count for nothing. Beside it, its floor: the same
// commits of a plain SQLite file in WAL mode at the full level, the fewest syncs a durable
// commit of the engine makes. And the wall time of one commit of each (median), in this process.
//   build/bench/db_commit_bench    (needs strace)

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/cipher/key.hpp"
#include "db/pool.hpp"
#include "figures.hpp"

namespace {

using namespace mirevast;
namespace fs = std::filesystem;

constexpr int kCommits = 200;
constexpr const char* kChildVariable = "MIREVAST_COMMIT_CHILD";
constexpr const char* kInsert = "INSERT INTO notes(body) VALUES ('Notiz zum Gespräch')";

std::optional<db::cipher::Key> bench_key() {
  return db::cipher::Key::parse(
      "x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
}

fs::path scratch_dir() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "commit-bench-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
  }();
  return dir;
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs `commit` `count` times on the database of `kind` ("pool" or "wal") at `path`, each one
// transaction of its own; the wall time of each in milliseconds.
std::optional<std::vector<double>> make_commits(const std::string& kind, const fs::path& path,
                                                int count) {
  std::shared_ptr<db::Pool> pool;
  std::optional<db::PooledConnection> lease;
  sqlite3* db = nullptr;
  sqlite3* plain = nullptr;
  if (kind == "pool") {
    auto opened = db::Pool::open(path, bench_key());
    if (!opened) {
      return std::nullopt;
    }
    pool = *opened;
    auto connection = pool->acquire();
    if (!connection) {
      return std::nullopt;
    }
    lease.emplace(std::move(*connection));
    db = lease->get();
  } else {
    if (sqlite3_open(path.c_str(), &plain) != SQLITE_OK ||
        !exec(plain, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL")) {
      sqlite3_close(plain);
      return std::nullopt;
    }
    db = plain;
  }
  std::vector<double> times;
  bool done = exec(db, "CREATE TABLE IF NOT EXISTS notes(id INTEGER PRIMARY KEY, body TEXT)");
  for (int i = 0; done && i < count; ++i) {
    const auto started = std::chrono::steady_clock::now();
    done = exec(db, kInsert);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count());
  }
  sqlite3_close(plain);
  return done ? std::optional(times) : std::nullopt;
}

struct SyscallCount {
  double syncs = 0;
  double unlinks = 0;
};

// The calls of the child making `count` commits, as strace saw them; none when it failed.
std::optional<SyscallCount> traced_child(const std::string& kind, const fs::path& path, int count) {
  const fs::path trace = scratch_dir() / ("trace-" + kind + "-" + std::to_string(count));
  const std::string command =
      std::string(kChildVariable) + "='" + kind + " " + path.string() + " " +
      std::to_string(count) + "' strace -f -qq -e trace=fsync,fdatasync,unlink,unlinkat -o '" +
      trace.string() + "' /proc/" + std::to_string(getpid()) + "/exe > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    return std::nullopt;
  }
  SyscallCount counted;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto holds = [&line](const char* call) { return line.find(call) != std::string::npos; };
    if (holds("fdatasync(") || holds("fsync(")) {
      ++counted.syncs;
    } else if (holds("unlink(") || holds("unlinkat(")) {
      ++counted.unlinks;
    }
  }
  return counted;
}

// Calls per commit: a run with commits less one without.
std::optional<SyscallCount> per_commit(const std::string& kind, const fs::path& path) {
  const auto none = traced_child(kind, path, 0);
  const auto some = traced_child(kind, path, kCommits);
  if (!none || !some) {
    return std::nullopt;
  }
  return SyscallCount{(some->syncs - none->syncs) / kCommits,
                      (some->unlinks - none->unlinks) / kCommits};
}

void BM_CommitSyncs(benchmark::State& state) {
  if (std::system("command -v strace > /dev/null 2>&1") != 0) {
    state.SkipWithError("strace is not installed");
    return;
  }
  const fs::path encrypted = scratch_dir() / "kelmaro.db";
  const fs::path plain = scratch_dir() / "plain-wal.db";
  for (auto _ : state) {
    // Made first, so that both journals are there as after any earlier run.
    const auto commit_times = make_commits("pool", encrypted, kCommits);
    const auto floor_times = make_commits("wal", plain, kCommits);
    const auto program = per_commit("pool", encrypted);
    const auto floor = per_commit("wal", plain);
    if (!commit_times || !floor_times || !program || !floor) {
      state.SkipWithError("the commits or their trace failed");
      return;
    }
    state.counters["fdatasync_per_commit"] = program->syncs;
    state.counters["unlink_per_commit"] = program->unlinks;
    state.counters["floor_fdatasync_per_commit"] = floor->syncs;
    state.counters["commit_ms"] = bench::percentile(*commit_times, 50);
    state.counters["floor_commit_ms"] = bench::percentile(*floor_times, 50);
  }
}
BENCHMARK(BM_CommitSyncs)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child's side, run by the parent under strace with "<kind> <path> <count>".
int make_child_commits(const char* task) {
  char kind[16] = {};
  char path[4096] = {};
  int count = 0;
  if (std::sscanf(task, "%15s %4095s %d", kind, path, &count) != 3) {
    return 2;
  }
  return make_commits(kind, path, count) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* task = std::getenv(kChildVariable)) {
    return make_child_commits(task);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(scratch_dir(), ignored);
  return 0;
}
