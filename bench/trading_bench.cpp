// The trading commands at scale through the served program: a candle file of 100,000 rows
// imported by the development program (and again, every candle already there) and by the
// shipped one into the loopback hosted backend, signed in, and analyze_instrument over a table
// of 1,000,000 candles of one instrument and timeframe. The cloud figure includes the backend's
// own work on the candles. The counters are the wall times and the serving program's processor
// times in milliseconds (the backend's work is not in the latter) and its peak resident memory
// in MiB. Run it inside
// `dbus-run-session -- scripts/with-keyring`.
//   build/bench/trading_bench

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/statement.hpp"
#include "figures.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/trading_functions.hpp"
#include "support/serve_process.hpp"
#include "support/started_profile.hpp"

namespace {

using namespace mirevast;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Five-minute candles from 2020-01-01 on, in the day-first form the reader normalises.
std::string candle_csv(int rows) {
  std::string csv = "Datum,Open,High,Low,Close,Volume\n";
  csv.reserve(static_cast<std::size_t>(rows) * 48);
  const auto start = std::chrono::sys_days(std::chrono::year(2020) / 1 / 1);
  for (int i = 0; i < rows; ++i) {
    const auto t = start + std::chrono::minutes(5 * i);
    const std::chrono::year_month_day day(std::chrono::floor<std::chrono::days>(t));
    const std::chrono::hh_mm_ss clock(t - std::chrono::floor<std::chrono::days>(t));
    char line[96];
    std::snprintf(line, sizeof line, "%02u.%02u.%04d %02ld:%02ld,%d.25,%d.75,%d.00,%d.50,%d\n",
                  static_cast<unsigned>(day.day()), static_cast<unsigned>(day.month()),
                  static_cast<int>(day.year()), clock.hours().count(), clock.minutes().count(),
                  100 + i % 50, 101 + i % 50, 99 + i % 50, 100 + i % 50, 10 + i % 1000);
    csv += line;
  }
  return csv;
}

// The high-water mark of the process's resident memory, in MiB.
double peak_rss_mib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      return std::stod(line.substr(6)) / 1024.0;
    }
  }
  return -1;
}

class ServedProgram {
 public:
  // The development program, its database seeded with `seed_sql`.
  explicit ServedProgram(const std::string& seed_sql = "")
      : program_(testing::Program::development) {
    if (!seed_sql.empty()) {
      program_.with_database(
          [&](sqlite3* db) { seeded_ = db::execute_script(db, seed_sql).has_value(); });
    }
    serve();
  }

  // The shipped program, signed in to `backend` as a member of org-bench.
  explicit ServedProgram(testing::HostedBackend& backend) : program_(testing::Program::shipped) {
    backend.add_organization("org-bench", "Bench GmbH");
    backend.add_membership(
        backend.add_user({.email = "bench@example.test", .password = "passwort-bench"}),
        "org-bench");
    testing::serve_trading_functions(backend);
    program_.with_database([&](sqlite3* db) {
      seeded_ = cloud::store_cloud_settings(
                    db, {true, backend.url(), backend.publishable_key(), backend.functions_url()})
                    .has_value();
    });
    auto session = cloud::parse_token_response(
        200, backend.session_for("bench@example.test").dump(), cloud::unix_now());
    seeded_ = seeded_ && session && cloud::save_cloud_session(program_.keyring(), *session);
    serve();
  }

  void serve() {
    served_.emplace(program_.profile());
    client_.emplace("127.0.0.1", served_->port());
    client_->set_read_timeout(600s);
    auth_ = {{"Authorization", "Bearer " + served_->token()}};
  }

  bool seeded() const { return seeded_; }
  int pid() const { return served_->pid(); }

  std::string file(const std::string& name, const std::string& bytes) {
    const auto path = program_.profile().root() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // The call's time in milliseconds, its answer in `answer`; negative when it failed.
  double post(const std::string& command, const Json& body, std::string& answer) {
    const auto started = Clock::now();
    const auto reply = client_->Post("/ipc/" + command, auth_, body.dump(), "application/json");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    answer = reply ? reply->body : httplib::to_string(reply.error());
    return reply && reply->status == 200 ? ms : -1;
  }

 private:
  testing::StartedProfile program_;
  bool seeded_ = true;
  std::optional<testing::ServeProcess> served_;
  std::optional<httplib::Client> client_;
  httplib::Headers auth_;
};

enum class Target { local, cloud };

void BM_ImportCandles(benchmark::State& state, Target target) {
  constexpr int kRows = 100'000;
  const std::string bytes = candle_csv(kRows);
  testing::HostedBackend backend;
  auto served = target == Target::local ? std::make_unique<ServedProgram>()
                                        : std::make_unique<ServedProgram>(backend);
  if (!served->seeded()) {
    state.SkipWithError("could not prepare the profile");
    return;
  }
  const Json args = {
      {"instrument", "ES"}, {"timeframe", "5m"}, {"sourcePath", served->file("kerzen.csv", bytes)}};
  const std::string command =
      target == Target::local ? "import_market_data_csv" : "import_market_data_csv_cloud";
  for (auto _ : state) {
    const double before_mib = peak_rss_mib(served->pid());
    const double cpu_before_us = bench::process_cpu_us(served->pid());
    std::string answer;
    const double first_ms = served->post(command, args, answer);
    const double first_cpu_us = bench::process_cpu_us(served->pid()) - cpu_before_us;
    const double repeat_ms = served->post(command, args, answer);
    if (first_ms < 0 || repeat_ms < 0 ||
        Json::parse(answer).value("candlesImported", -1) != kRows) {
      state.SkipWithError(("import failed: " + answer.substr(0, 300)).c_str());
      return;
    }
    state.counters["first_ms"] = first_ms;
    state.counters["repeat_ms"] = repeat_ms;
    state.counters["first_cpu_ms"] = first_cpu_us / 1e3;
    state.counters["rss_before_mib"] = before_mib;
    state.counters["rss_peak_mib"] = peak_rss_mib(served->pid());
    state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024.0;
  }
}
BENCHMARK_CAPTURE(BM_ImportCandles, local_100k, Target::local)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportCandles, cloud_100k, Target::cloud)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_AnalyzeInstrument(benchmark::State& state) {
  ServedProgram served(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
      "INSERT INTO market_data (instrument, timeframe, occurred_at, open, high, low, close, "
      "volume) SELECT 'ES', '5m', strftime('%Y-%m-%dT%H:%M:%SZ', 1577836800 + i * 300, "
      "'unixepoch'), 100, 101 + i % 7, 99, 100 + i % 3, i FROM n;");
  if (!served.seeded()) {
    state.SkipWithError("could not seed the candles");
    return;
  }
  const Json args = {{"instrument", "ES"}, {"timeframe", "5m"}};
  std::string answer;
  double total_ms = 0;
  int calls = 0;
  const double cpu_before_us = bench::process_cpu_us(served.pid());
  for (auto _ : state) {
    const double ms = served.post("analyze_instrument", args, answer);
    if (ms < 0 || Json::parse(answer).value("candleCount", 0) != 50) {
      state.SkipWithError(("analysis failed: " + answer.substr(0, 300)).c_str());
      return;
    }
    total_ms += ms;
    ++calls;
  }
  state.counters["call_ms"] = calls > 0 ? total_ms / calls : -1;
  state.counters["call_cpu_ms"] =
      calls > 0 ? (bench::process_cpu_us(served.pid()) - cpu_before_us) / 1e3 / calls : -1;
  state.counters["rss_peak_mib"] = peak_rss_mib(served.pid());
}
BENCHMARK(BM_AnalyzeInstrument)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
