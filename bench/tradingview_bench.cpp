// The TradingView bridge at its two loads. A sync of 200 waiting events against the loopback
// relay (fetch, 200 transactions of one event each in an encrypted database, the
// acknowledgement), wall time; and the multi-timeframe bias over 10,000 stored bars of one
// symbol, four timeframes of 2,500 each. Figures: median and 99th percentile in milliseconds.
//   build/bench/tradingview_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "db/statement.hpp"
#include "domains/tradingview/multi_timeframe_bias.hpp"
#include "domains/tradingview/relay_integration.hpp"
#include "domains/tradingview/relay_settings.hpp"
#include "domains/tradingview/relay_sync.hpp"
#include "local_database.hpp"
#include "support/relay_server.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kEvents = 200;
constexpr int kBarsPerTimeframe = 2'500;

// Keeps fractions: 1,234,567 ns come out as 1.234567 ms.
double millis_since(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// A complete bar with footprint and levels, as a chart script sends it.
std::string event_element(std::uint64_t id) {
  // Consecutive ids lie 300,000 ms apart, one 5m bar; id 1 gives 1,709,303,700,000. The same
  // instant serves as firing time and bar timestamp.
  const std::int64_t at = 1'709'303'400'000 + static_cast<std::int64_t>(id) * 300'000;
  return Json{
      {"id", id},
      {"eventId", "evt-" + std::to_string(id)},
      {"symbol", "ES"},
      {"timeframe", "5m"},
      {"firedAt", at},
      {"receivedAt", "2024-03-01T14:30:01Z"},
      {"payload",
       {{"ticker_id", "CME_MINI:ES1!"},
        {"timestamp", at},
        {"bar", {{"open", 5000}, {"high", 5010}, {"low", 4990}, {"close", 5005}}},
        {"footprint",
         {{"buy_volume", 600}, {"sell_volume", 400}, {"poc", 5002}, {"vah", 5008}, {"val", 4994}}},
        {"imbalances",
         {{"levels",
           {{{"side", "buy"}, {"price", 5004}, {"strength", 2.5}},
            {{"side", "sell"}, {"price", 4996}, {"strength", 1.5}}}}}}}}}
      .dump();
}

// Each iteration queues kEvents new events and times one sync that has to drain them. Database,
// app state and relay connection are made once, so later iterations write to a database that
// already holds the earlier events.
void BM_SyncRelayEvents(benchmark::State& state) {
  auto pool = bench::migrated_pool("tradingview-bench");
  if (!pool) {
    state.SkipWithError("could not make the database");
    return;
  }
  runtime::AppState app;
  bench::sign_out(app, pool);
  testing::RelayServer relay;
  // The settings are saved first, and a failed save skips the connection attempt.
  if (!tradingview::save_relay_settings(app, relay.base_url(), platform::SecretText("k1")) ||
      !tradingview::connect_relay(app)) {
    state.SkipWithError("could not connect to the relay");
    return;
  }
  std::vector<double> runs;
  // Runs on across iterations, so no id comes twice: the first takes 1 to 200, the second 201 to
  // 400, and the twentieth ends at 4,000.
  std::uint64_t next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kEvents; ++i, ++next) {
      relay.enqueue("int-1", next, event_element(next));
    }
    state.ResumeTiming();
    const auto started = Clock::now();
    auto result = tradingview::sync_relay_events(app);
    runs.push_back(millis_since(started));
    // An exact count is required, as a sync of fewer events would report the time of a smaller
    // load.
    if (!result || result->events_parsed != kEvents) {
      state.SkipWithError("the sync did not store every event");
      return;
    }
  }
  state.counters["events"] = kEvents;
  state.counters["median_ms"] = bench::percentile(runs, 50);
  state.counters["p99_ms"] = bench::percentile(runs, 99);
}
// With only twenty samples, the 99th percentile rests on the slowest one or two.
BENCHMARK(BM_SyncRelayEvents)->Iterations(20)->Unit(benchmark::kMillisecond);

// Bars up to now, one interval apart, per timeframe; the newest of each is fresh.
std::string seed_bars() {
  std::string script;
  // Only the first pair spells out its type; the braced lists after it are converted to that type.
  for (const auto& [timeframe, seconds] :
       {std::pair{"5m", 300}, {"15m", 900}, {"30m", 1800}, {"1h", 3600}}) {
    // i runs from 0 to 2,499, giving 2,500 rows. The oldest 5m bar lies 2,499 * 300 = 749,700
    // seconds back, under nine days, the oldest 1h bar about 104 days. The two scores add up to
    // 100: i = 3 gives 111 % 101 = 10 and 90.
    script +=
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kBarsPerTimeframe - 1) +
        ") INSERT INTO footprint_bars (connection_id, symbol, timeframe, bar_timestamp, open, "
        "high, low, close, long_pressure_score, short_pressure_score, data_quality) SELECT "
        "(SELECT id FROM tradingview_connections), 'ES', '" +
        timeframe + "', strftime('%Y-%m-%dT%H:%M:%S+00:00', 'now', '-' || (i * " +
        std::to_string(seconds) +
        ") || ' seconds'), 1, 2, 0, 1, (i * 37) % 101, 100 - (i * 37) % 101, 'available' "
        "FROM n;";
  }
  return script;
}

void BM_MultiTimeframeBias(benchmark::State& state) {
  auto pool = bench::migrated_pool("tradingview-bench");
  if (!pool) {
    state.SkipWithError("could not make the database");
    return;
  }
  {
    // Held only within this block, so it is gone before the app state starts using the pool.
    auto connection = pool->acquire();
    // The connection row has to come first, because every seeded bar looks up its id in that
    // table.
    if (!connection ||
        !db::execute_script(connection->get(),
                            "INSERT INTO tradingview_connections (organization_id, relay_base_url, "
                            "integration_id, scope) VALUES (1, 'https://relay.example', 'int-1', "
                            "'local');" +
                                seed_bars())) {
      state.SkipWithError("could not seed the bars");
      return;
    }
  }
  runtime::AppState app;
  bench::sign_out(app, pool);
  std::vector<double> runs;
  for (auto _ : state) {
    const auto started = Clock::now();
    auto bias = tradingview::multi_timeframe_bias(app, "ES", std::chrono::system_clock::now());
    // Two checks: the call may fail, or succeed without a bias to give. Either ends the benchmark,
    // since there would be nothing to turn into JSON.
    if (!bias || !*bias) {
      state.SkipWithError("no bias");
      return;
    }
    // The JSON is built before the clock is read, so its cost is part of the sample, and
    // DoNotOptimize keeps the unused result from being dropped.
    benchmark::DoNotOptimize(tradingview::timeframe_bias_json(**bias));
    runs.push_back(millis_since(started));
  }
  // The 4 is the number of timeframes listed in seed_bars and has to change with that list; 4 *
  // 2,500 gives 10,000.
  state.counters["bars"] = 4 * kBarsPerTimeframe;
  state.counters["median_ms"] = bench::percentile(runs, 50);
  state.counters["p99_ms"] = bench::percentile(runs, 99);
}
BENCHMARK(BM_MultiTimeframeBias)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
